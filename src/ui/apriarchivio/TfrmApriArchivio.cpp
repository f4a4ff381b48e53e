/*
 * Lets the user pick a diary file from the shared folder, then either open it, delete it to the
 * trash, restore an earlier copy or browse an overview of all diaries. The constructor only builds
 * the window; each non-spontaneous showing refills the list from the folder and resets the exit to
 * the start window. Opening records the chosen path, switches the exit to the diary and closes the
 * window; closeEvent then either hands the selected entry to the diary window or brings the start
 * window back. The exit kind and the chosen path are kept in m_uscita and in two hidden labels,
 * which impostaUscita and the click handlers update together.
 */
#include "ui/apriarchivio/TfrmApriArchivio.h"

#include "data/Cestino.h"
#include "data/CopieSicurezza.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/diario/TfrmDiario.h"

#include "data/Scheda.h"
#include "data/Valori.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/common/Aperture.h"
#include "ui/common/Modale.h"
#include "ui/common/Widgets.h"
#include "ui/panoramica/TfrmPanoramica.h"
#include "ui/versioni/TfrmVersioni.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using pesalibro::Messaggio;
using pesalibro::Risposta;
using pesalibro::TipoMessaggio;

namespace {

const QString kElencoVuoto = QStringLiteral("Attenzione: l'elenco non contiene nessun diario.");

// Builds a plain filled rectangle, using the same colour for both of ui::Rettangolo's colour
// arguments.
ui::Rettangolo* blocco(QWidget* parent, const QString& name, const QRect& geometry, const QColor& fill = Qt::white)
{
    return new ui::Rettangolo(parent, name, geometry, fill, fill);
}

} // namespace

TfrmApriArchivio::TfrmApriArchivio(Finestre& finestre, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_fin(finestre)
{
    setObjectName(QStringLiteral("frmApriArchivio"));
    setWindowTitle(QStringLiteral(" Pesalibro - Apertura diario"));

    auto* body = ui::riempiFinestra(this, QColor(0x42, 0x7A, 0xA8), Qt::white, QSize(995, 692));
    QWidget* pan = body->pannello();

    blocco(pan, QStringLiteral("bkgSfondo01"), QRect(8, 8, 978, 676), ui::colori::bluAcciaio);
    blocco(pan, QStringLiteral("bkgSfondo02"), QRect(16, 16, 962, 120));
    blocco(pan, QStringLiteral("bkgSfondo03"), QRect(16, 144, 962, 424));
    blocco(pan, QStringLiteral("bkgSfondo06"), QRect(16, 576, 962, 100));
    // The gradient frame sits just outside the list's geometry (34,224 inside 24,216), so it reads
    // as the list's border.
    auto* cornice = new ui::Rettangolo(pan, QStringLiteral("sfoBonificiEmessi"), QRect(24, 216, 946, 316),
        QColor(0x6B, 0x9C, 0xC6), QColor(0xC8, 0xDB, 0xEC));
    cornice->impostaGradiente(QColor(0x6B, 0x9C, 0xC6), Qt::white);

    const QString art = QStringLiteral(":/diari/");
    new ui::Immagine(pan, QStringLiteral("icoIstruzioni"), QRect(158, 20, 577, 108), art + "istruzioni_apri.svg");
    new ui::Immagine(pan, QStringLiteral("icoIcona04"), QRect(32, 28, 96, 96), art + "icona04.svg");
    new ui::Immagine(pan, QStringLiteral("icoMano"), QRect(84, 162, 48, 40), art + "mano.svg");
    ui::etichetta(pan, QStringLiteral("lblIndicazione"), { 142, 170 },
        QStringLiteral("Fare clic sul nome del diario da aprire o da eliminare:"),
        ui::carattere(QStringLiteral("Verdana"), 14, true), ui::colori::bluAcciaio);
    auto* btnElimina
        = new ui::Immagine(pan, QStringLiteral("btnElimina"), QRect(24, 158, 43, 45), art + "cestino.svg", true);
    auto* imgGuida = new ui::Immagine(
        pan, QStringLiteral("imgGuida"), QRect(946, 156, 29, 28), QStringLiteral(":/avvio/guida.svg"), true);

    m_lstFiles = new QListWidget(pan);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    m_lstFiles->setGeometry(34, 224, 926, 298);
    m_lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list keeps its own order (see precede()); the toolkit's locale-aware sort is not used.
    m_lstFiles->setSortingEnabled(false);

    m_lblCreati
        = ui::etichetta(pan, QStringLiteral("lblCreati"), { 24, 537 }, QStringLiteral("Sono stati creati 0 diari."),
            ui::carattere(QStringLiteral("Verdana"), 12), QColor(0x00, 0x80, 0x00));

    auto* btnAnnulla
        = new ui::Immagine(pan, QStringLiteral("btnAnnulla"), QRect(50, 602, 258, 45), art + "btn_annulla.svg", true);
    auto* btnApri = new ui::Immagine(
        pan, QStringLiteral("btnApri"), QRect(686, 602, 258, 45), art + "btn_apri_archivio.svg", true);

    // Both labels are hidden and hold state rather than text for the user: lblFile gets the folder
    // or the chosen file's path, and lblMemory mirrors m_uscita through impostaUscita.
    m_lblFile = new QLabel(pan);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    m_lblFile->hide();
    m_lblMemory = new QLabel(QStringLiteral("avvio"), pan);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();

    // The earlier days of the selected diary, beside the help picture.
    m_btnVersioni = ui::pulsante(
        pan, QStringLiteral("btnVersioni"), QRect(736, 158, 200, 44), QStringLiteral("Versioni precedenti"), 10);
    m_btnVersioni->setEnabled(false);
    connect(m_btnVersioni, &QPushButton::clicked, this, &TfrmApriArchivio::btnVersioniClick);
    // The entry with its last four characters removed is the diary's base name, e.g. "Mario.dia"
    // becomes "Mario"; the button is usable only when a row is selected and copie::HaCopie finds
    // earlier copies for that name.
    connect(m_lstFiles, &QListWidget::itemSelectionChanged, this, [this] {
        const QString voce = voceSelezionata();
        m_btnVersioni->setEnabled(!voce.isEmpty() && copie::HaCopie(m_fin.cartella, voce.chopped(4)));
    });

    connect(btnApri, &ui::Immagine::clicked, this, &TfrmApriArchivio::btnApriClick);
    connect(btnElimina, &ui::Immagine::clicked, this, &TfrmApriArchivio::btnEliminaClick);
    auto* btnPanoramica = new ui::Immagine(
        pan, QStringLiteral("btnPanoramica"), QRect(368, 602, 258, 45), art + "btn_panoramica.svg", true);
    connect(btnPanoramica, &ui::Immagine::clicked, this, &TfrmApriArchivio::btnPanoramicaClick);
    connect(btnAnnulla, &ui::Immagine::clicked, this, &QWidget::close);
    connect(imgGuida, &ui::Immagine::clicked, this, [this] {
        if (m_fin.aperture.guida)
            m_fin.aperture.guida(this, ui::Guida::GestioneDiari);
    });

    setWindowState(Qt::WindowMaximized);
}

// A negative ConfrontaNomi result puts a before b; the strict less-than keeps the ordering
// std::sort requires.
bool TfrmApriArchivio::precede(const QString& a, const QString& b)
{
    return ConfrontaNomi(a, b) < 0;
}

QStringList TfrmApriArchivio::elencoDiari(const QString& folder)
{
    QDir dir(folder);
    // Hidden and system files are listed too, so every *.dia file in the folder appears; the
    // result comes back sorted with precede.
    QStringList names = dir.entryList({ QStringLiteral("*.dia") }, QDir::Files | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end(), &TfrmApriArchivio::precede);
    return names;
}

void TfrmApriArchivio::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window brought back from the task bar is not a new showing: the selection stays.
    if (event->spontaneous())
        return;
    // Each new showing starts with the start window as exit, so a close without choosing goes back
    // there.
    impostaUscita(Uscita::Avvio);
    m_lblFile->setText(m_fin.cartella);
    riempiElenco();
}

void TfrmApriArchivio::impostaUscita(Uscita uscita)
{
    m_uscita = uscita;
    m_lblMemory->setText(uscita == Uscita::Diario ? QStringLiteral("password") : QStringLiteral("avvio"));
}

// Rebuilds the list from the folder, so deleted or restored files show up at once.
void TfrmApriArchivio::riempiElenco()
{
    m_lstFiles->clear();
    const QFont font = ui::carattere(QStringLiteral("Courier New"), 14);
    const QStringList names = elencoDiari(m_fin.cartella);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, m_lstFiles);
        item->setFont(font);
        item->setForeground(Qt::black);
    }
    // No row is left current or selected, so voceSelezionata returns empty until the user clicks
    // and the versions button stays disabled.
    m_lstFiles->setCurrentRow(-1);
    m_lstFiles->clearSelection();
    m_lblCreati->setText(QStringLiteral("Sono stati creati %1 diari.").arg(names.size()));
    m_lblCreati->adjustSize();
}

QString TfrmApriArchivio::voceSelezionata() const
{
    const QList<QListWidgetItem*> selected = m_lstFiles->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmApriArchivio::btnApriClick()
{
    // An empty folder gets its own warning, before the check for a missing selection.
    if (m_lstFiles->count() == 0) {
        Messaggio(this, TipoMessaggio::Avviso, kElencoVuoto);
        return;
    }
    const QString voce = voceSelezionata();
    if (voce.isEmpty()) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: selezionare il diario dall'elenco prima di premere il pulsante Apri "
                           "archivio."));
        return;
    }
    apriDiario(voce);
}

void TfrmApriArchivio::apriDiario(const QString& voce)
{
    // Selected in the list, so that the close hands this entry over whoever asked.
    const QList<QListWidgetItem*> found = m_lstFiles->findItems(voce, Qt::MatchExactly);
    // A name no longer in the list, e.g. one handed back by the overview after the folder changed,
    // is ignored and the window stays open.
    if (found.isEmpty())
        return;
    m_lstFiles->setCurrentItem(found.first());
    // The entry is the file's exact name: trimming it would reach another file for a name that
    // begins with a blank.
    m_lblFile->setText(m_fin.cartella + voce);
    impostaUscita(Uscita::Diario);
    close();
}

void TfrmApriArchivio::btnPanoramicaClick()
{
    // The callback is queued as a zero-delay timer on this window instead of calling apriDiario
    // directly, because apriDiario closes this window and would otherwise run inside the
    // overview's own callback.
    TfrmPanoramica panoramica(this, m_fin.cartella, elencoDiari(m_fin.cartella), [this](const QString& voce) {
        // After the overview has closed: the hand-over closes this window too.
        QTimer::singleShot(0, this, [this, voce] { apriDiario(voce); });
    });
    ui::eseguiModale(&panoramica);
}

void TfrmApriArchivio::btnEliminaClick()
{
    if (m_lstFiles->count() == 0) {
        Messaggio(this, TipoMessaggio::Avviso, kElencoVuoto);
        return;
    }
    const QString voce = voceSelezionata();
    if (voce.isEmpty()) {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: selezionare dall'elenco il diario da eliminare prima di premere il "
                           "pulsante del cestino."));
        return;
    }
    if (Messaggio(this, TipoMessaggio::Conferma,
            QStringLiteral("Si sta per eliminare il diario selezionato. Si ricorda che il file eliminato non "
                           "potrà essere recuperato.\r\n\r\nSi conferma l'eliminazione dell'archivio?"))
        != Risposta::Si)
        return;

    // Only the archive goes, to the trash: the profile file stays for a later diary of the same name.
    m_lblFile->setText(m_fin.cartella + voce);
    // Any outcome other than NonRiuscita is reported as a success.
    if (cestino::EliminaDiario(m_fin.cartella, voce) != cestino::EsitoEliminazione::NonRiuscita) {
        Messaggio(this, TipoMessaggio::Informazione, QStringLiteral("Il diario è stato eliminato con successo."));
    } else {
        Messaggio(this, TipoMessaggio::Avviso,
            QStringLiteral("Attenzione: non è stato possibile eliminare il diario %1.").arg(voce.chopped(4)));
    }
    // The exit is reset and the path cleared, so a later close returns to the start window and
    // does not hand over the deleted entry.
    impostaUscita(Uscita::Avvio);
    m_lblFile->clear();
    riempiElenco();
}

void TfrmApriArchivio::btnVersioniClick()
{
    const QString voce = voceSelezionata();
    if (voce.isEmpty())
        return;
    // apriVersioni gets the base name and returns the restored file's list entry, or an empty
    // string when nothing was restored.
    const QString nuovo = apriVersioni(this, m_fin.cartella, voce.chopped(4), m_fin.aperture.guida);
    if (nuovo.isEmpty())
        return;
    // The restored diary joins the list, selected, ready to be opened.
    riempiElenco();
    // The restored name is matched exactly against the refilled entries; if it is not there, the
    // list is left with nothing selected.
    const QList<QListWidgetItem*> found = m_lstFiles->findItems(nuovo, Qt::MatchExactly);
    if (!found.isEmpty()) {
        m_lstFiles->setCurrentItem(found.first());
        m_lstFiles->scrollToItem(found.first());
    }
}

// The base handler runs first and the event is not ignored, so the window always closes; only the
// hand-over target differs.
void TfrmApriArchivio::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    const QString voce = voceSelezionata();
    // All three must hold for the diary hand-over: exit set to the diary, a selected entry, and a
    // diary window. In every other case the start window is shown again, if it exists.
    if (m_uscita == Uscita::Diario && !voce.isEmpty() && m_fin.frmDiario) {
        consegnaAlDiario(voce);
        return;
    }
    if (m_fin.frmAvvio) {
        m_fin.frmAvvio->show();
        m_fin.frmAvvio->activateWindow();
    }
}

void TfrmApriArchivio::consegnaAlDiario(const QString& voce)
{
    TfrmDiario* diario = m_fin.frmDiario;
    const QString nome = voce.chopped(4);
    // For the entry "Mario.dia" this passes the folder plus "Mario.dia" as the archive, the folder
    // plus "Mario.ini" as the profile, and "Mario" as the name.
    diario->impostaDiario(m_fin.cartella + voce, m_fin.cartella + nome + QStringLiteral(".ini"), nome);
    // The editor loads the profile and starts a new sheet when it is shown.
    diario->show();
    diario->activateWindow();
}
