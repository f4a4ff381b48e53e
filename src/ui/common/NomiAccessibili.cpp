#include "ui/common/NomiAccessibili.h"

#include "data/Scheda.h"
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

// The names of the controls that have no label of their own to take it from. The sheet's edit
// fields are named after their fields' captions (see tabella()).
const Nome kNomi[] = {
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
        // The edit fields take the caption of their field, the text of their label without the
        // colon; the meal fields also name their meal, so that the five "Proteine:" can be told
        // apart.
        for (int c = 0; c < kNumeroCampi; ++c)
            t.insert(nomeEditCampo(c), titoloCampo(c));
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
