/*
 * A dialog that shows the open diary's sheets in a GrigliaSchede and writes them to the export
 * file. The grid is refilled from the editor's archive file each time the program shows the
 * window. The export command first commits any cell being typed and asks for confirmation. It then
 * writes the file through replaceFileAtomically and ScriviFoglio, which read the grid's cells in
 * place, and finally offers to open the file. apriExpDiario creates the window, runs it modally
 * and deletes it.
 */
#include "ui/expdiario/TfrmExpDiario.h"

#include "data/Scheda.h"
#include "export/FoglioExcel.h"
#include "platform/SafeWrite.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Shell.h"
#include "ui/common/Aperture.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/expdiario/GrigliaSchede.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

namespace {

const QColor kSfondo(0xEE, 0xED, 0xED);
const QColor kBarraStato(0x6A, 0x5A, 0xCD);

const QString kPronto = QStringLiteral("Esportazione archivio in Microsoft Excel.");

} // namespace

TfrmExpDiario::TfrmExpDiario(
    QWidget* owner, EditorScheda* editor, const QString& cartellaProgramma, ui::ApriGuida guida)
    : ui::Dialogo(owner, QStringLiteral("frmExpDiario"),
        QStringLiteral(" Esporta diario alimentare in Microsoft Excel"), QSize(862, 560), kSfondo, kSfondo,
        QSize(837, 533))
    , m_editor(editor)
    , m_cartella(cartellaProgramma)
    , m_guida(std::move(guida))
{
    // An empty program folder falls back to the folder of the editor's archive file, with the path
    // passed through Rifila first.
    if (m_cartella.isEmpty())
        m_cartella = QFileInfo(Rifila(editor->fileArchivio())).absolutePath();
    // The folder always ends with a separator, so fileEsportazione can append the file name
    // directly.
    m_cartella = Finestre::cartellaConSeparatore(m_cartella);

    QWidget* pan = pannello();
    new ui::Rettangolo(pan, QStringLiteral("shpSfondo"), QRect(8, 8, 821, 65), Qt::white, Qt::white);
    auto* imgLogo = new ui::Immagine(
        pan, QStringLiteral("imgLogo"), QRect(13, 13, 505, 55), QStringLiteral(":/esporta/logo.svg"));
    auto* icoHand = new ui::Immagine(
        pan, QStringLiteral("icoHand"), QRect(528, 32, 31, 25), QStringLiteral(":/esporta/mano.svg"));
    auto* cmdEsporta = new ui::Immagine(
        pan, QStringLiteral("cmdEsporta"), QRect(566, 15, 49, 50), QStringLiteral(":/esporta/excel.svg"), true);
    auto* cmdGuida = new ui::Immagine(
        pan, QStringLiteral("cmdGuida"), QRect(670, 13, 50, 55), QStringLiteral(":/esporta/guida.svg"), true);
    auto* cmdEsci = new ui::Immagine(
        pan, QStringLiteral("cmdEsci"), QRect(766, 15, 40, 50), QStringLiteral(":/esporta/esci.svg"), true);

    grdRecords = new ui::GrigliaSchede(pan, QRect(8, 80, 821, 409));

    new ui::Rettangolo(pan, QStringLiteral("shpInfo"), QRect(8, 493, 821, 32), kBarraStato, kBarraStato);
    panInfo = ui::etichetta(pan, QStringLiteral("panInfo"), QPoint(14, 499), kPronto,
        ui::carattere(QStringLiteral("Tahoma"), 12), Qt::white);
    panInfo->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    ui::RigaStato::impostaSuggerimento(cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    ui::RigaStato::impostaSuggerimento(
        cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    ui::RigaStato::impostaSuggerimento(cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro."));
    // installa must come before the two removeEventFilter calls below; removing the filters any
    // earlier would have no effect.
    m_stato = new ui::RigaStato(this, panInfo);
    m_stato->installa();
    // The banner and the pointing hand leave the status line as it is.
    imgLogo->removeEventFilter(m_stato);
    icoHand->removeEventFilter(m_stato);
    // A pointer move over a picture ends there: passed on to the panel beneath, it would empty
    // the hint the picture has just shown.
    for (QWidget* picture : { static_cast<QWidget*>(imgLogo), static_cast<QWidget*>(icoHand),
             static_cast<QWidget*>(cmdEsporta), static_cast<QWidget*>(cmdGuida), static_cast<QWidget*>(cmdEsci) })
        picture->setAttribute(Qt::WA_NoMousePropagation);

    connect(cmdEsporta, &ui::Immagine::clicked, this, &TfrmExpDiario::cmdEsportaClick);
    connect(cmdGuida, &ui::Immagine::clicked, this, &TfrmExpDiario::cmdGuidaClick);
    connect(cmdEsci, &ui::Immagine::clicked, this, &TfrmExpDiario::cmdEsciClick);

    ui::centra(this);
}

QString TfrmExpDiario::fileEsportazione() const
{
    return m_cartella + esportazione::nomeFile();
}

void TfrmExpDiario::showEvent(QShowEvent* event)
{
    ui::Dialogo::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised. Only a show
    // the program asks for refills the grid, so a restore keeps the edits typed in the grid.
    if (!event->spontaneous())
        FormShow();
}

void TfrmExpDiario::FormShow()
{
    // Reading the archive again replaces the grid's rows, so edits from an earlier showing are
    // lost.
    grdRecords->riempi(Rifila(m_editor->fileArchivio()));
}

void TfrmExpDiario::keyPressEvent(QKeyEvent* event)
{
    // The window is closed by its exit picture only.
    if (event->key() == Qt::Key_Escape) {
        // Accepted here, so the base class never sees Escape.
        event->accept();
        return;
    }
    ui::Dialogo::keyPressEvent(event);
}

bool TfrmExpDiario::scriviFile(const QString& path)
{
    const ui::ModelloSchede* model = grdRecords->modello();
    // The new file takes the old one's place only once it is whole; anything but a regular file
    // in its place (a folder, a FIFO) is left alone and the export fails, and a link is replaced
    // by the new file, never written through. Grid columns 1 to 23 are the file's columns; the
    // position column stays out. The cells are read where the grid keeps them, without a copy.
    return pesalibro::replaceFileAtomically(path, [model](QIODevice& out) {
        // ScriviFoglio pulls each row through the callback by its index, from 0 up to the model's
        // row count.
        return esportazione::ScriviFoglio(
            &out, model->rowCount(), [model](qsizetype row, esportazione::CelleRiga& celle) {
                for (int c = 0; c < esportazione::kColonne; ++c)
                    celle[size_t(c)] = model->vistaCella(int(row), c + 1);
            });
    });
}

void TfrmExpDiario::cmdEsportaClick()
{
    using pesalibro::Messaggio;
    using pesalibro::Risposta;
    using pesalibro::TipoMessaggio;

    // Done before the question and the write, so a cell still being typed is part of what is
    // exported.
    grdRecords->confermaModifica();
    if (Messaggio(this, TipoMessaggio::Conferma,
            QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero "
                           "di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?"))
        == Risposta::No)
        return;

    const QString path = fileEsportazione();
    // Every failure of the write ends in the same warning, whatever its cause.
    if (!scriviFile(path)) {
        Messaggio(this, TipoMessaggio::Semplice,
            QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il "
                           "file di Excel non sia già aperto."));
        return;
    }

    if (Messaggio(this, TipoMessaggio::Conferma,
            QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il "
                           "file di Excel?"))
        == Risposta::No)
        return;
    // The path goes in double quotes, so a folder with spaces reaches Open as one argument.
    TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void TfrmExpDiario::cmdGuidaClick()
{
    // Without a help opener, the command does nothing.
    if (m_guida)
        m_guida(this, ui::Guida::Esportazione);
}

void TfrmExpDiario::cmdEsciClick()
{
    close();
}

void apriExpDiario(QWidget* owner, EditorScheda* editor, const QString& cartellaProgramma, ui::ApriGuida guida)
{
    auto* w = new TfrmExpDiario(owner, editor, cartellaProgramma, std::move(guida));
    // The window belongs to this function alone and is deleted as soon as the modal run returns.
    ui::eseguiModale(w);
    delete w;
}
