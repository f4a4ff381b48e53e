#include "ui/common/NomiAccessibili.h"

#include "ui/common/Widgets.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {
namespace {

struct Nome
{
    const char* controllo; // "window/control" for a name of one window only, else "control"
    const char* nome;
};

// The edit fields take the text of their label, without the colon; the meal fields also name
// their meal, so that the five "Proteine:" columns can be told apart.
const Nome kNomi[] = {
    // The diary editor.
    { "txtPaziente", "Cognome e nome" },
    { "txtSesso", "Sesso" },
    { "txtDataNasc", "Data di nascita" },
    { "txtStatura", "Statura in cm" },
    { "txtRecapito", "Recapito telefonico" },
    { "txtPeso", "Peso rilevato" },
    { "txtData", "Data rilevamento" },
    { "txtObiettivo", "Peso obiettivo" },
    { "txtDifferenza", "Differenza" },
    { "txtColazione_G1", "Colazione" },
    { "txtSpuntino_G1", "Spuntino" },
    { "txtPranzo_G1", "Pranzo" },
    { "txtMerenda_G1", "Merenda" },
    { "txtCena_G1", "Cena" },
    { "txtColProteine_G1", "Colazione, proteine" },
    { "txtSpuProteine_G1", "Spuntino, proteine" },
    { "txtPraProteine_G1", "Pranzo, proteine" },
    { "txtMerProteine_G1", "Merenda, proteine" },
    { "txtCenProteine_G1", "Cena, proteine" },
    { "txtColGrassi_G1", "Colazione, grassi" },
    { "txtSpuGrassi_G1", "Spuntino, grassi" },
    { "txtPraGrassi_G1", "Pranzo, grassi" },
    { "txtMerGrassi_G1", "Merenda, grassi" },
    { "txtCenGrassi_G1", "Cena, grassi" },
    { "txtColCarbo_G1", "Colazione, carboidrati" },
    { "txtSpuCarbo_G1", "Spuntino, carboidrati" },
    { "txtPraCarbo_G1", "Pranzo, carboidrati" },
    { "txtMerCarbo_G1", "Merenda, carboidrati" },
    { "txtCenCarbo_G1", "Cena, carboidrati" },
    { "txtColKcal_G1", "Colazione, kcal" },
    { "txtSpuKcal_G1", "Spuntino, kcal" },
    { "txtPraKcal_G1", "Pranzo, kcal" },
    { "txtMerKcal_G1", "Merenda, kcal" },
    { "txtCenKcal_G1", "Cena, kcal" },
    { "txtTotKcal_G1", "Totale kcal del giorno" },
    { "txtAttivita", "Attività fisica praticata" },
    { "txtGirovita", "Girovita" },
    { "txtNote", "Note" },

    // Login and password change.
    { "frmPassword/txtPassword", "Password" },
    { "txtPasswordOld", "Vecchia password" },
    { "txtPasswordNew", "Nuova password" },
    { "txtConferma", "Conferma nuova password" },

    // The start screen.
    { "frmAvvio/imgInfo", "Informazioni su Pesalibro" },
    { "frmAvvio/imgCrea", "Crea un nuovo diario" },
    { "frmAvvio/btnCrea", "Crea nuovo diario" },
    { "frmAvvio/imgApri", "Apri un diario esistente" },
    { "frmAvvio/btnApri", "Apri diario esistente" },
    { "frmAvvio/imgSito", "Sito web di Pesalibro" },
    { "frmAvvio/imgCopyright", "Autori di Pesalibro" },
    { "frmAvvio/imgEsci", "Esci da Pesalibro" },
    { "imgGuida", "Guida" },

    // Creating, opening and deleting diaries.
    { "frmCreaArchivio/txtFile", "Nome del nuovo diario" },
    { "frmCreaArchivio/btnApplica", "Applica e chiudi" },
    { "frmApriArchivio/lstFiles", "Elenco dei diari" },
    { "frmApriArchivio/btnElimina", "Elimina il diario selezionato" },
    { "frmApriArchivio/btnApri", "Apri archivio" },
    { "frmApriArchivio/btnPanoramica", "Panoramica dei diari" },
    { "btnAnnulla", "Annulla" },

    // The lists, the export and the trend.
    { "frmRiepDiario/txtTrova", "Testo da cercare" },
    { "lstRecords", "Elenco delle schede" },
    { "grdRecords", "Tabella delle schede" },

    // Tools and information.
    { "frmImc/txtPeso", "Peso in kg" },
    { "frmImc/txtStatura", "Statura in cm" },
    { "frmImc/txtImc", "Indice di massa corporea" },
    { "calAppuntamenti", "Calendario" },
    { "frmGuida/txtGuida", "Testo della guida" },
    { "frmGuida/imgPDF", "Visualizza guida in formato PDF" },
    { "frmInfo/imgEmail", "Scrivi a Pesalibro" },
    { "frmSplash/imgWeb", "Sito web di Pesalibro" },
};

const QHash<QString, QString>& tabella()
{
    static const QHash<QString, QString> nomi = [] {
        QHash<QString, QString> t;
        for (const Nome& n : kNomi)
            t.insert(QString::fromUtf8(n.controllo), QString::fromUtf8(n.nome));
        return t;
    }();
    return nomi;
}

// The controls that show no name of their own: what a reader needs a name for.
bool daNominare(QWidget* w)
{
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
        return false; // the toolkit's own parts of a compound control
    if (qobject_cast<QHeaderView*>(w))
        return false;
    if (auto* img = qobject_cast<Immagine*>(w))
        return img->cliccabile();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QCalendarWidget*>(w)
        || qobject_cast<QPlainTextEdit*>(w);
}

class Nominatore : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow())
                nominaControlli(w);
        }
        return false;
    }
};

} // namespace

QString nomeAccessibile(const QString& finestra, const QString& controllo)
{
    const QHash<QString, QString>& t = tabella();
    const QString proprio = t.value(finestra + QLatin1Char('/') + controllo);
    return proprio.isEmpty() ? t.value(controllo) : proprio;
}

void nominaControlli(QWidget* finestra)
{
    const QList<QWidget*> controlli = finestra->findChildren<QWidget*>();
    for (QWidget* w : controlli) {
        if (!w->accessibleName().isEmpty() || !daNominare(w))
            continue;
        QString nome = nomeAccessibile(finestra->objectName(), w->objectName());
        if (nome.isEmpty())
            nome = w->property("hint").toString();
        if (!nome.isEmpty())
            w->setAccessibleName(nome);
    }
}

void installaNomiAccessibili(QCoreApplication& application)
{
    application.installEventFilter(new Nominatore(&application));
}

} // namespace ui
