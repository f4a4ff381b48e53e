/*
 * Lets the user name a new diary and creates its empty ".dia" file in the folder held by
 * m_fin.cartella. The constructor lays out the panel and wires two clickable pictures as buttons,
 * and it filters the name field's keys itself. btnApplicaClick trims and checks the name, builds
 * the full path in the hidden label m_lblFile, refuses a name already in use, creates the file
 * inside eseguiProtetto, and then closes the window. Each close brings the start window back
 * through closeEvent.
 */
#include "ui/creaarchivio/TfrmCreaArchivio.h"

#include "ui/avvio/TfrmAvvio.h"

#include "data/Archivio.h"
#include "data/Scheda.h"
#include "platform/Failure.h"
#include "platform/gui/ErrorHandler.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/common/Aperture.h"
#include "ui/common/Widgets.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using pesalibro::Messaggio;
using pesalibro::TipoMessaggio;

namespace {

// A name that would put the file outside the program folder is no diary name, nor one holding a
// control character: the system would end the name at a NUL and make another file. Dots are
// harmless once there is no separator.
bool nomeRifiutato(const QString& name)
{
    // Example: "casa/2" stops at '/'. A tab or newline is below 32, and so is NUL.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            return true;
    return false;
}

// Creates the empty archive file; never touches a file that is already there.
void creaArchivioVuoto(const QString& path)
{
    // The length is counted in QString units before anything touches the disk.
    if (path.size() > kLunghezzaMassimaPercorso)
        throw pesalibro::Failure(QStringLiteral("Percorso troppo lungo: %1").arg(path));
    QFile file(path);
    // NewOnly makes the open fail on a file that exists, so a file that appeared after the check
    // in btnApplicaClick is never emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw pesalibro::Failure(QStringLiteral("Impossibile creare l'archivio %1: %2").arg(path, file.errorString()));
    // A failed flush removes the new file, so a failed creation does not leave behind a file that
    // would make the name count as already used.
    if (!file.flush()) {
        file.close();
        file.remove();
        throw pesalibro::Failure(QStringLiteral("Impossibile creare l'archivio %1: %2").arg(path, file.errorString()));
    }
    file.close();
}

// The border has the fill's colour, so a block shows as a plain rectangle, white unless told
// otherwise.
ui::Rettangolo* blocco(QWidget* parent, const QString& name, const QRect& geometry, const QColor& fill = Qt::white)
{
    return new ui::Rettangolo(parent, name, geometry, fill, fill);
}

} // namespace

TfrmCreaArchivio::TfrmCreaArchivio(Finestre& finestre, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_fin(finestre)
{
    setObjectName(QStringLiteral("frmCreaArchivio"));
    setWindowTitle(QStringLiteral(" Pesalibro - Creazione nuovo diario"));

    auto* body = ui::riempiFinestra(this, QColor(0x42, 0x7A, 0xA8), Qt::white, QSize(995, 692));
    QWidget* pan = body->pannello();

    blocco(pan, QStringLiteral("bkgSfondo01"), QRect(8, 8, 978, 676), ui::colori::bluAcciaio);
    blocco(pan, QStringLiteral("bkgSfondo02"), QRect(16, 16, 962, 120));
    blocco(pan, QStringLiteral("bkgSfondo03"), QRect(16, 144, 394, 532));
    blocco(pan, QStringLiteral("bkgSfondo04"), QRect(418, 144, 560, 68));
    blocco(pan, QStringLiteral("bkgSfondo05"), QRect(418, 306, 560, 370));
    auto* bkgFile
        = new ui::Rettangolo(pan, QStringLiteral("bkgFile"), QRect(418, 220, 566, 78), ui::colori::bluAcciaio);
    bkgFile->impostaGradiente(ui::colori::bluAcciaio, Qt::white);

    const QString art = QStringLiteral(":/diari/");
    new ui::Immagine(pan, QStringLiteral("icoIstruzioni"), QRect(156, 24, 639, 104), art + "istruzioni_crea.svg");
    new ui::Immagine(pan, QStringLiteral("icoIcona02"), QRect(48, 200, 330, 420), art + "icona02.svg");
    new ui::Immagine(pan, QStringLiteral("icoIcona04"), QRect(566, 326, 264, 256), art + "icona04.svg");
    new ui::Immagine(pan, QStringLiteral("icoMano"), QRect(438, 156, 48, 40), art + "mano.svg");
    ui::etichetta(pan, QStringLiteral("lblIndicazione"), { 496, 164 }, QStringLiteral("Nome del nuovo diario:"),
        ui::carattere(QStringLiteral("Verdana"), 14, true), ui::colori::bluAcciaio);
    auto* imgGuida = new ui::Immagine(
        pan, QStringLiteral("imgGuida"), QRect(946, 152, 29, 28), QStringLiteral(":/avvio/guida.svg"), true);

    m_txtFile = new QLineEdit(pan);
    m_txtFile->setObjectName(QStringLiteral("txtFile"));
    m_txtFile->setGeometry(438, 240, 526, 34);
    m_txtFile->setFont(ui::carattere(QStringLiteral("Verdana"), 16, true));
    // The field caps typing only; the full path built later also adds the folder and the
    // extension.
    m_txtFile->setMaxLength(250);
    ui::stileCampo(m_txtFile);

    auto* btnAnnulla
        = new ui::Immagine(pan, QStringLiteral("btnAnnulla"), QRect(440, 602, 258, 45), art + "btn_annulla.svg", true);
    auto* btnApplica
        = new ui::Immagine(pan, QStringLiteral("btnApplica"), QRect(706, 602, 258, 45), art + "btn_applica.svg", true);

    m_lblFile = new QLabel(pan);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    m_lblFile->hide();

    // This window's eventFilter sees the field's key presses before the field does.
    m_txtFile->installEventFilter(this);
    connect(btnApplica, &ui::Immagine::clicked, this, &TfrmCreaArchivio::btnApplicaClick);
    connect(btnAnnulla, &ui::Immagine::clicked, this, &QWidget::close);
    // The guide opens only where a handler for it has been set.
    connect(imgGuida, &ui::Immagine::clicked, this, [this] {
        if (m_fin.aperture.guida)
            m_fin.aperture.guida(this, ui::Guida::GestioneDiari);
    });

    // The state is asked for before the window is first shown.
    setWindowState(Qt::WindowMaximized);
}

// Characters refused at typing; the set includes both separators and the other characters listed,
// which nomeRifiutato does not check.
bool TfrmCreaArchivio::carattereRifiutato(QChar c)
{
    static const QString kRifiutati = QStringLiteral("\"*/:<>?\\\u00B0\u00C7\u00D1\u00E7\u00F1");
    return kRifiutati.contains(c);
}

void TfrmCreaArchivio::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window brought back from the task bar is not a new showing: the name typed stays.
    if (event->spontaneous())
        return;
    m_txtFile->clear();
    m_txtFile->setFocus();
}

void TfrmCreaArchivio::closeEvent(QCloseEvent* event)
{
    // Every close, whether by the cancel picture, the title bar or a successful creation, shows
    // the start window again.
    QWidget::closeEvent(event);
    if (m_fin.frmAvvio) {
        m_fin.frmAvvio->show();
        m_fin.frmAvvio->activateWindow();
    }
}

bool TfrmCreaArchivio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtFile && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return creates nothing here: the diary is created only by its button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        const QString text = key->text();
        // Only a key that gives exactly one character is checked; a key text of several characters
        // passes through.
        if (text.size() == 1 && carattereRifiutato(text.at(0)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCreaArchivio::btnApplicaClick()
{
    // Clearing the path first means a rejected name leaves no path behind from an earlier attempt.
    m_lblFile->clear();
    const QString nome = Rifila(m_txtFile->text());
    if (nome.isEmpty()) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: per creare il nuovo diario è necessario indicare il suo nome."));
        m_txtFile->setFocus();
        return;
    }
    // Typing cannot bring these in, but pasting can.
    if (nomeRifiutato(nome)) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: il nome del diario non può contenere i caratteri / e \\ né "
                           "caratteri di controllo (tabulazioni, a capo)."));
        m_txtFile->setFocus();
        return;
    }
    // The folder is joined as it is: with cartella "D:/diari/" and name "Casa", the path is
    // "D:/diari/Casa.dia".
    m_lblFile->setText(m_fin.cartella + nome + QStringLiteral(".dia"));
    const QFileInfo esistente(m_lblFile->text());
    // A folder with that name is not reported here: creating the file then fails, and the failure
    // goes through eseguiProtetto.
    if (esistente.exists() && !esistente.isDir()) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: il nome del diario indicato è già stato utilizzato in "
                           "precedenza.\r\n\r\nInserire un nome diverso oppure, se si desidera aprire un "
                           "diario già creato, premere il pulsante Apri diario esistente."));
        return;
    }
    // creaArchivioVuoto reports failure by throwing; when eseguiProtetto returns false, the window
    // stays open with the name kept.
    if (!pesalibro::eseguiProtetto(this, [this] { creaArchivioVuoto(m_lblFile->text()); }))
        return;
    Messaggio(this, TipoMessaggio::Informazione,
        QStringLiteral("Il file di archivio relativo al nuovo diario è stato creato con successo.\r\n\r\n"
                       "E' ora possibile visualizzarlo nell'elenco dei diari esistenti."));
    // After a successful creation the window closes, which returns the user to the start window.
    close();
}
