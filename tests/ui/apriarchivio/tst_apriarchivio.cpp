// The open-diary window: the list, opening, deleting and the hand-over to the editor.
#include "common/Campioni.h"
#include "common/Finti.h"
#include "common/Riduci.h"
#include "common/SeamGuard.h"
#include "data/CopieSicurezza.h"
#include "data/Scheda.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Aperture.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/versioni/TfrmVersioni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>

using namespace pesalibro;

namespace {

// Warning expected when the list is empty; emptyFolder expects it for both Apri and the trash
// button, so neither action checks the selection first.
const QString kVuoto = QStringLiteral("Attenzione: l'elenco non contiene nessun diario.");
const QString kSelezionaApri
    = QStringLiteral("Attenzione: selezionare il diario dall'elenco prima di premere il pulsante Apri archivio.");
// Differs from kSelezionaApri, so each button's missing-selection case is checked against its own
// text.
const QString kSelezionaElimina = QStringLiteral(
    "Attenzione: selezionare dall'elenco il diario da eliminare prima di premere il pulsante del cestino.");
// Compared exactly, so the CRLF pairs between the two sentences must match the window's text.
const QString kConferma = QStringLiteral(
    "Si sta per eliminare il diario selezionato. Si ricorda che il file eliminato non potrà essere recuperato."
    "\r\n\r\nSi conferma l'eliminazione dell'archivio?");
// Expected after every successful deletion, whether the diary went to the desktop trash or to the
// "Diari eliminati" folder.
const QString kEliminato = QStringLiteral("Il diario è stato eliminato con successo.");

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after, so every test
// starts with fresh temporary folders, a fresh message fake and three new windows.
class TestApriArchivio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyFolder();
    void listIsSortedWithAsciiFolding();
    void oneDiaryKeepsThePlural();
    void entriesUseTheirOwnFont();
    void openNeedsASelection();
    void openHandsTheDiaryToTheEditor();
    void doubleClickOnlySelects();
    // Supplies the rows of leavingReturnsToTheStartScreen; QFETCH there reads the "byButton"
    // column.
    void leavingReturnsToTheStartScreen_data();
    void leavingReturnsToTheStartScreen();
    void deleteAnsweredNoThenYes();
    void deleteNeedsASelection();
    void deleteThatFailsNamesTheDiary();
    void deleteMovesToTheTrash();
    void deleteWithoutATrashKeepsTheDiaryInTheFolder();
    void earlierVersionsNeedCopies();
    void restoreMakesANewSelectedDiary();
    void unreadableCopyCannotBeRestored();
    void showingAgainStartsFresh();
    void restoringIsNoNewShowing();
    void helpShowsDiaryManagement();

private:
    // Writes a file straight into the diary folder; the default content is empty.
    void crea(const QString& name, const QByteArray& content = {});
    void mostra();
    void clicca(const char* name)
    {
        QTest::mouseClick(m_win->findChild<QWidget*>(QLatin1String(name)), Qt::LeftButton);
    }
    // Clicks the one item whose text matches exactly and fails unless it alone ends up selected.
    void seleziona(const QString& text);
    QStringList voci();
    QString etichetta(const char* name) { return m_win->findChild<QLabel*>(QLatin1String(name))->text(); }
    QListWidget* lista() { return m_win->findChild<QListWidget*>(QStringLiteral("lstFiles")); }

    // The desktop's trash of the test: a home and a data folder of its own, on the disk of the
    // program folder.
    void usaCasa(const QString& dataHome);
    // Follows the files/ and info/ layout of the desktop trash under the data home that init sets;
    // the fallback test moves the data home elsewhere, so there this path must stay absent.
    QString cestino() const { return m_casa->path() + QStringLiteral("/dati/Trash"); }
    QTreeWidget* copieIn(QDialog* d) { return d->findChild<QTreeWidget*>(QStringLiteral("lstCopie")); }
    // Makes a dated backup copy of the named diary and requires the result Fatta; as with any
    // QCOMPARE in a helper, a failure returns only from the helper.
    void copia(const QString& nome, const QDate& giorno)
    {
        QCOMPARE(copie::CopiaDelGiorno(m_fin.cartella, m_fin.cartella + nome + QStringLiteral(".dia"), giorno),
            copie::EsitoCopia::Fatta);
    }

    // The diary folder; its name contains spaces, so every path the window builds is tested with
    // them.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Fake home and data folder, so deletions reach a trash owned by the test.
    std::unique_ptr<QTemporaryDir> m_casa;
    // HOME and XDG_DATA_HOME as found before the test, restored in cleanup.
    QByteArray m_home, m_dataHome;
    // Shared context: the diary folder plus pointers to the three windows, so they can reach one
    // another.
    Finestre m_fin;
    // Records every message box the windows show, and answers confirmations as scripted with
    // rispondi.
    FakeMessageBoxes m_msg;
    // Optional so that init can install the substitutes and cleanup can remove them before the
    // folders go.
    std::optional<SeamGuard> m_seams;
    std::unique_ptr<TfrmAvvio> m_avvio;
    std::unique_ptr<TfrmDiario> m_diario;
    std::unique_ptr<TfrmApriArchivio> m_win;
};

// The substitutes are installed before any window is built, and each window is registered in m_fin
// right after it is built, start screen first and this window last.
void TestApriArchivio::init()
{
    // QTemporaryDir replaces the XXXXXX with random characters, so runs don't collide.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/cartella con spazi XXXXXX"));
    QVERIFY(m_dir->isValid());
    // Saved before usaCasa overwrites them.
    m_home = qgetenv("HOME");
    m_dataHome = qgetenv("XDG_DATA_HOME");
    m_casa = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/casa XXXXXX"));
    QVERIFY(m_casa->isValid());
    // Puts the test's trash at casa/dati/Trash, which is where cestino looks.
    usaCasa(m_casa->path() + QStringLiteral("/dati"));
    m_fin = Finestre();
    // The tests append file names straight to this path, e.g. cartella + "Mario.dia", so it must
    // end with the separator.
    m_fin.cartella = Finestre::cartellaConSeparatore(m_dir->path());
    m_msg = FakeMessageBoxes();
    m_seams.emplace(Sostituti { .messaggi = &m_msg });
    m_avvio = std::make_unique<TfrmAvvio>(m_fin);
    m_fin.frmAvvio = m_avvio.get();
    m_diario = std::make_unique<TfrmDiario>(m_fin);
    m_fin.frmDiario = m_diario.get();
    m_win = std::make_unique<TfrmApriArchivio>(m_fin);
    m_fin.frmApriArchivio = m_win.get();
}

// Tears down in the reverse order of init: windows newest first, then the substitutes, then the
// folders. The environment is restored before the fake home is removed.
void TestApriArchivio::cleanup()
{
    m_win.reset();
    m_diario.reset();
    m_avvio.reset();
    m_seams.reset();
    m_dir.reset();
    qputenv("HOME", m_home);
    // qgetenv gives a null array for a variable that was not set; in that case it is unset again
    // rather than set to an empty value.
    if (m_dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_dataHome);
    m_casa.reset();
}

void TestApriArchivio::usaCasa(const QString& dataHome)
{
    // QFile::encodeName turns the path into the local 8-bit form that environment variables hold.
    qputenv("HOME", QFile::encodeName(m_casa->path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
}

void TestApriArchivio::crea(const QString& name, const QByteArray& content)
{
    QVERIFY(scriviFile(m_fin.cartella + name, content));
}

void TestApriArchivio::mostra()
{
    // Waiting for exposure makes sure later mouse clicks land on a laid-out, visible window.
    m_win->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
}

void TestApriArchivio::seleziona(const QString& text)
{
    const QList<QListWidgetItem*> found = lista()->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // Scrolls first, because visualItemRect of an item out of view would give a point outside the
    // viewport.
    lista()->scrollToItem(found.first());
    // The click goes to the viewport, in viewport coordinates, at the centre of the item.
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, lista()->visualItemRect(found.first()).center());
    QCOMPARE(lista()->selectedItems(), found);
}

QStringList TestApriArchivio::voci()
{
    QStringList out;
    for (int i = 0; i < lista()->count(); ++i)
        out << lista()->item(i)->text();
    return out;
}

// With no diaries, Apri and the trash button each raise the same warning, and the window stays
// open.
void TestApriArchivio::emptyFolder()
{
    mostra();
    // The expected title starts with a space.
    QCOMPARE(m_win->windowTitle(), QStringLiteral(" Pesalibro - Apertura diario"));
    QCOMPARE(lista()->count(), 0);
    QCOMPARE(etichetta("lblCreati"), QStringLiteral("Sono stati creati 0 diari."));
    clicca("btnApri");
    clicca("btnElimina");
    // Exactly two messages: one for each click.
    QCOMPARE(m_msg.mostrati.size(), 2);
    for (const auto& m : m_msg.mostrati) {
        QCOMPARE(m.tipo, TipoMessaggio::Avviso);
        QCOMPARE(m.testo, kVuoto);
    }
    QVERIFY(m_win->isVisible());
}

// Only .dia files directly in the folder are listed; other extensions, a folder named like a diary
// and a diary in a subfolder are not.
void TestApriArchivio::listIsSortedWithAsciiFolding()
{
    for (const char* name : { "zeta.dia", "Alfa.dia", "beta.dia", "Zorro.dia", "_primo.dia", "\xC3\xA0rancia.dia" })
        crea(QString::fromUtf8(name));
    // Not diaries: other extensions, a folder, a diary in a subfolder.
    crea(QStringLiteral("Alfa.ini"));
    crea(QStringLiteral("note.txt"));
    QDir(m_dir->path()).mkdir(QStringLiteral("cartella.dia"));
    QDir(m_dir->path()).mkdir(QStringLiteral("sotto"));
    crea(QStringLiteral("sotto/nascosto.dia"));
    // Folding a-z gives alfa, beta, zeta, zorro, so zeta comes before Zorro ('e' < 'o'), while the
    // upper-case Z does not move it after beta.
    mostra();
    // Only a-z are folded: "_" (after "Z") follows every letter, the accented letter comes last.
    QCOMPARE(voci(),
        (QStringList { QStringLiteral("Alfa.dia"), QStringLiteral("beta.dia"), QStringLiteral("zeta.dia"),
            QStringLiteral("Zorro.dia"), QStringLiteral("_primo.dia"), QString::fromUtf8("\xC3\xA0rancia.dia") }));
    // The count is of listed diaries only (6), not of every entry in the folder.
    QCOMPARE(etichetta("lblCreati"), QStringLiteral("Sono stati creati 6 diari."));
    // After showing, nothing is preselected.
    QVERIFY(lista()->selectedItems().isEmpty());
}

void TestApriArchivio::oneDiaryKeepsThePlural()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    // The label keeps "diari" even for a count of 1.
    QCOMPARE(etichetta("lblCreati"), QStringLiteral("Sono stati creati 1 diari."));
}

void TestApriArchivio::entriesUseTheirOwnFont()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    QListWidgetItem* item = lista()->item(0);
    // The font and colour are set on each item, so they are checked on the item, not on the list.
    QCOMPARE(item->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(item->font().pointSize(), 14);
    QCOMPARE(item->foreground().color(), QColor(Qt::black));
}

void TestApriArchivio::openNeedsASelection()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    clicca("btnApri");
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Avviso);
    QCOMPARE(m_msg.mostrati.first().testo, kSelezionaApri);
    QVERIFY(m_win->isVisible());
    QVERIFY(!m_diario->isVisible());
    // lblMemory still reads "avvio", because a failed open leaves the window's state unchanged.
    QCOMPARE(etichetta("lblMemory"), QStringLiteral("avvio"));
}

// Before opening, lblFile shows the folder. After opening it shows the full path, lblMemory reads
// "password", and only the editor stays visible.
void TestApriArchivio::openHandsTheDiaryToTheEditor()
{
    crea(QStringLiteral("Anna.dia"));
    crea(QStringLiteral("dieta.estate 2024.dia"));
    mostra();
    QCOMPARE(etichetta("lblFile"), m_fin.cartella);
    seleziona(QStringLiteral("dieta.estate 2024.dia"));
    clicca("btnApri");
    QVERIFY(m_msg.mostrati.isEmpty());
    QCOMPARE(etichetta("lblMemory"), QStringLiteral("password"));
    QCOMPARE(etichetta("lblFile"), m_fin.cartella + QStringLiteral("dieta.estate 2024.dia"));
    QVERIFY(!m_win->isVisible());
    QVERIFY(m_diario->isVisible());
    QVERIFY(!m_avvio->isVisible());
    QCOMPARE(m_diario->fileArchivio(), m_fin.cartella + QStringLiteral("dieta.estate 2024.dia"));
    // Only the final ".dia" is cut: "dieta.estate 2024.dia" gives the name "dieta.estate 2024",
    // and the profile is that name plus ".ini".
    QCOMPARE(m_diario->nomeDiario(), QStringLiteral("dieta.estate 2024"));
    QCOMPARE(m_diario->fileProfilo(), m_fin.cartella + QStringLiteral("dieta.estate 2024.ini"));
}

// Neither a double click nor Return opens the diary: the item just stays selected and the editor
// stays hidden.
void TestApriArchivio::doubleClickOnlySelects()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    QListWidgetItem* item = lista()->item(0);
    const QPoint at = lista()->visualItemRect(item).center();
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(lista(), Qt::Key_Return);
    QVERIFY(m_win->isVisible());
    QVERIFY(!m_diario->isVisible());
    QCOMPARE(lista()->selectedItems().size(), 1);
}

void TestApriArchivio::leavingReturnsToTheStartScreen_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Annulla") << true;
    QTest::newRow("title-bar close") << false;
}

// Leaving by either route, even with a diary selected, shows the start screen and hands no file to
// the editor.
void TestApriArchivio::leavingReturnsToTheStartScreen()
{
    QFETCH(bool, byButton);
    crea(QStringLiteral("Mario.dia"));
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    if (byButton)
        clicca("btnAnnulla");
    else
        m_win->close();
    QVERIFY(!m_win->isVisible());
    QVERIFY(m_avvio->isVisible());
    QVERIFY(!m_diario->isVisible());
    QVERIFY(m_diario->fileArchivio().isEmpty());
}

// Three files of 2180 bytes each, so that a change to Anna's size would show.
void TestApriArchivio::deleteAnsweredNoThenYes()
{
    crea(QStringLiteral("Anna.dia"), QByteArray(2180, 'a'));
    crea(QStringLiteral("Mario.dia"), QByteArray(2180, 'm'));
    crea(QStringLiteral("Mario.ini"), "[Dati Personali]\r\nNome=Mario\r\n");
    mostra();
    seleziona(QStringLiteral("Mario.dia"));

    // Scripts the answer the fake gives to the confirmation raised by the next click.
    m_msg.rispondi(Risposta::No);
    clicca("btnElimina");
    // With No, only the confirmation is shown; the file and the selection stay.
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.last().tipo, TipoMessaggio::Conferma);
    QCOMPARE(m_msg.mostrati.last().testo, kConferma);
    QVERIFY(QFile::exists(m_fin.cartella + QStringLiteral("Mario.dia")));
    QCOMPARE(lista()->selectedItems().first()->text(), QStringLiteral("Mario.dia"));

    m_msg.rispondi(Risposta::Si);
    clicca("btnElimina");
    // With Si, the count goes from 1 to 3: the new confirmation and then the information.
    QCOMPARE(m_msg.mostrati.size(), 3);
    QCOMPARE(m_msg.mostrati.at(1).tipo, TipoMessaggio::Conferma);
    QCOMPARE(m_msg.mostrati.at(2).tipo, TipoMessaggio::Informazione);
    QCOMPARE(m_msg.mostrati.at(2).testo, kEliminato);
    QVERIFY(!QFile::exists(m_fin.cartella + QStringLiteral("Mario.dia")));
    // The profile stays; the other diary is untouched.
    QVERIFY(QFile::exists(m_fin.cartella + QStringLiteral("Mario.ini")));
    QCOMPARE(QFileInfo(m_fin.cartella + QStringLiteral("Anna.dia")).size(), 2180);
    QCOMPARE(voci(), QStringList { QStringLiteral("Anna.dia") });
    // The list is reloaded, so the count drops to 1, the selection is cleared and both labels
    // return to their starting values.
    QCOMPARE(etichetta("lblCreati"), QStringLiteral("Sono stati creati 1 diari."));
    QVERIFY(lista()->selectedItems().isEmpty());
    QCOMPARE(etichetta("lblMemory"), QStringLiteral("avvio"));
    QVERIFY(etichetta("lblFile").isEmpty());
    QVERIFY(m_win->isVisible());

    // Closing right after a deletion leads back to the start screen.
    m_win->close();
    QVERIFY(m_avvio->isVisible());
    QVERIFY(!m_diario->isVisible());
}

void TestApriArchivio::deleteNeedsASelection()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    clicca("btnElimina");
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().testo, kSelezionaElimina);
    QVERIFY(QFile::exists(m_fin.cartella + QStringLiteral("Mario.dia")));
}

// The confirmation comes first; the warning then names the diary without its ".dia".
void TestApriArchivio::deleteThatFailsNamesTheDiary()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    // Meanwhile something else has put a folder with content in the diary's place.
    QVERIFY(QFile::remove(m_fin.cartella + QStringLiteral("Mario.dia")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Mario.dia/dentro")));
    clicca("btnElimina");
    QCOMPARE(m_msg.mostrati.size(), 2);
    QCOMPARE(m_msg.mostrati.last().tipo, TipoMessaggio::Avviso);
    QCOMPARE(
        m_msg.mostrati.last().testo, QStringLiteral("Attenzione: non è stato possibile eliminare il diario Mario."));
    // The folder left in the diary's place survives, and after the reload the list is empty, since
    // folders are never listed.
    QVERIFY(QFileInfo(m_fin.cartella + QStringLiteral("Mario.dia/dentro")).isDir());
    QCOMPARE(lista()->count(), 0);
}

// Showing the window again after an open resets the labels and the selection and rereads the
// folder, which picks up Anna.
void TestApriArchivio::showingAgainStartsFresh()
{
    crea(QStringLiteral("Mario.dia"));
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    clicca("btnApri");
    QVERIFY(m_diario->isVisible());
    m_diario->hide();
    crea(QStringLiteral("Anna.dia"));
    mostra();
    QCOMPARE(etichetta("lblMemory"), QStringLiteral("avvio"));
    QCOMPARE(etichetta("lblFile"), m_fin.cartella);
    QVERIFY(lista()->selectedItems().isEmpty());
    QCOMPARE(voci(), (QStringList { QStringLiteral("Anna.dia"), QStringLiteral("Mario.dia") }));
}

// Minimising and restoring does not reread the folder: Bruno, created meanwhile, is missing, and
// the Mario selection survives.
void TestApriArchivio::restoringIsNoNewShowing()
{
    crea(QStringLiteral("Anna.dia"));
    crea(QStringLiteral("Mario.dia"));
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    crea(QStringLiteral("Bruno.dia"));
    testsupport::riduciERipristina(m_win.get());
    QVERIFY(m_win->isVisible());
    QCOMPARE(lista()->selectedItems().size(), 1);
    QCOMPARE(lista()->selectedItems().first()->text(), QStringLiteral("Mario.dia"));
    QCOMPARE(voci(), (QStringList { QStringLiteral("Anna.dia"), QStringLiteral("Mario.dia") }));
    clicca("btnApri");
    QVERIFY(m_diario->isVisible());
    QCOMPARE(m_diario->fileArchivio(), m_fin.cartella + QStringLiteral("Mario.dia"));
}

// Replaces the help opener with a recorder, so the test only sees which topic was asked for.
void TestApriArchivio::helpShowsDiaryManagement()
{
    QList<ui::Guida> asked;
    m_fin.aperture.guida = [&](QWidget*, ui::Guida g) { asked.append(g); };
    mostra();
    clicca("imgGuida");
    QCOMPARE(asked, QList<ui::Guida> { ui::Guida::GestioneDiari });
}

// 2*2180 bytes, so the copy in the trash is checked to be whole.
void TestApriArchivio::deleteMovesToTheTrash()
{
    crea(QStringLiteral("Mario.dia"), QByteArray(2 * 2180, 'm'));
    crea(QStringLiteral("Mario.ini"), "[Dati Personali]\r\nNome=Mario\r\n");
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    clicca("btnElimina");
    QCOMPARE(m_msg.mostrati.size(), 2);
    QCOMPARE(m_msg.mostrati.at(0).testo, kConferma);
    QCOMPARE(m_msg.mostrati.at(1).testo, kEliminato);
    QCOMPARE(lista()->count(), 0);
    // In the trash, whole, with the note a file manager needs to put it back; the profile stays.
    QCOMPARE(contenuto(cestino() + QStringLiteral("/files/Mario.dia")), QByteArray(2 * 2180, 'm'));
    QVERIFY(contenuto(cestino() + QStringLiteral("/info/Mario.dia.trashinfo")).contains("Mario.dia"));
    QVERIFY(QFile::exists(m_fin.cartella + QStringLiteral("Mario.ini")));
    // With a working trash, the fallback folder is never made.
    QVERIFY(!QFile::exists(m_fin.cartella + QStringLiteral("Diari eliminati")));
}

// Without a usable trash, the diary moves to "Diari eliminati" inside the diary folder and the
// profile stays where it was.
void TestApriArchivio::deleteWithoutATrashKeepsTheDiaryInTheFolder()
{
    // The data folder lies below a plain file: no trash can be made there, whoever runs the test.
    QFile blocco(m_casa->filePath(QStringLiteral("blocco")));
    QVERIFY(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    // The new data home lies below the plain file "blocco", so no folder can be created there.
    usaCasa(blocco.fileName() + QStringLiteral("/dati"));
    crea(QStringLiteral("Mario.dia"), QByteArray(2180, '1'));
    crea(QStringLiteral("Mario.ini"), "[Dati Personali]\r\n");
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    clicca("btnElimina");
    QCOMPARE(m_msg.mostrati.size(), 2);
    QCOMPARE(m_msg.mostrati.at(1).tipo, TipoMessaggio::Informazione);
    QCOMPARE(m_msg.mostrati.at(1).testo, kEliminato);
    QCOMPARE(lista()->count(), 0);
    const QString eliminati = m_fin.cartella + QStringLiteral("Diari eliminati/");
    QCOMPARE(contenuto(eliminati + QStringLiteral("Mario.dia")), QByteArray(2180, '1'));
    QVERIFY(QFile::exists(m_fin.cartella + QStringLiteral("Mario.ini")));

    // A second diary of the same name, deleted too, does not take the first one's place.
    crea(QStringLiteral("Mario.dia"), QByteArray(2180, '2'));
    // Hiding and showing again rereads the folder; a restore alone would not list the new
    // Mario.dia.
    m_win->hide();
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    clicca("btnElimina");
    QCOMPARE(m_msg.mostrati.size(), 4);
    QCOMPARE(m_msg.mostrati.at(3).testo, kEliminato);
    // The name is taken, so the second copy becomes "Mario (2).dia". entryList sorts by name, and
    // ' ' (0x20) < '.' (0x2E) puts it first.
    QCOMPARE(QDir(eliminati).entryList(QDir::Files), (QStringList { "Mario (2).dia", "Mario.dia" }));
    QCOMPARE(contenuto(eliminati + QStringLiteral("Mario (2).dia")), QByteArray(2180, '2'));
    QVERIFY(!QDir(cestino()).exists());
}

// Versioni precedenti is enabled only while a diary with at least one copy is selected: it stays
// off for no selection and for Anna, and goes on for Mario.
void TestApriArchivio::earlierVersionsNeedCopies()
{
    crea(QStringLiteral("Anna.dia"), QByteArray(2180, 'a'));
    crea(QStringLiteral("Mario.dia"), QByteArray(2180, 'm'));
    copia(QStringLiteral("Mario"), QDate(2024, 12, 9));
    mostra();
    auto* versioni = m_win->findChild<QPushButton*>(QStringLiteral("btnVersioni"));
    QVERIFY(versioni);
    QCOMPARE(versioni->text(), QStringLiteral("Versioni precedenti"));
    QVERIFY(!versioni->isEnabled());
    seleziona(QStringLiteral("Anna.dia"));
    QVERIFY(!versioni->isEnabled());
    seleziona(QStringLiteral("Mario.dia"));
    QVERIFY(versioni->isEnabled());

    // Closed with Chiudi: nothing changes.
    QString opened;
    // The handler receives the dialog that btnVersioni opens and drives it: it asks for help, then
    // closes with Chiudi.
    ui::impostaGestoreModale([&](QDialog* d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        QCOMPARE(d->windowTitle(), QStringLiteral(" Pesalibro - Versioni precedenti"));
        QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("imgGuida")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnChiudi")), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QList<ui::Guida> asked;
    m_fin.aperture.guida = [&](QWidget*, ui::Guida g) { asked.append(g); };
    clicca("btnVersioni");
    QCOMPARE(opened, QStringLiteral("TfrmVersioni"));
    QCOMPARE(asked, QList<ui::Guida> { ui::Guida::Versioni });
    // Closing with Chiudi leaves the list and the selection as they were, and shows no message.
    QCOMPARE(voci(), (QStringList { QStringLiteral("Anna.dia"), QStringLiteral("Mario.dia") }));
    QCOMPARE(lista()->selectedItems().first()->text(), QStringLiteral("Mario.dia"));
    QVERIFY(m_msg.mostrati.isEmpty());

    // Deleting the diary clears the selection, and the button goes off with it.
    clicca("btnElimina");
    QVERIFY(!versioni->isEnabled());
}

// Two copies with different contents: 3 records on 8 December and 6 on 9 December, while the diary
// itself is then cut down to its first 2180 bytes.
void TestApriArchivio::restoreMakesANewSelectedDiary()
{
    // Three days of December 2024, the last at 83,50 kg.
    const QByteArray older = campioni::diario(
        1, 3, [](int k) { return campioni::Scheda().giorno(k).data(QDate(2024, 12, k)).peso(80.5 + k); });
    crea(QStringLiteral("Mario.dia"), older);
    crea(QStringLiteral("Mario.ini"), "[Dati Personali]\r\nNome=Mario\r\n");
    // Each copia snapshots the current Mario.dia, so every crea in between changes what the next
    // copy holds.
    copia(QStringLiteral("Mario"), QDate(2024, 12, 8));
    crea(QStringLiteral("Mario.dia"), older + older);
    copia(QStringLiteral("Mario"), QDate(2024, 12, 9));
    crea(QStringLiteral("Mario.dia"), older.left(2180));
    mostra();

    // Each call installs a fresh handler that checks both rows, picks the given row and presses
    // Ripristina; it then selects Mario and opens the dialog.
    const auto ripristina = [&](int row) {
        ui::impostaGestoreModale([&, row](QDialog* d) {
            QTreeWidget* list = copieIn(d);
            QCOMPARE(list->topLevelItemCount(), 2);
            // Newest copy first. The columns are the date, the number of records, the last
            // record's date and the last weight, with k=3 giving 80.5+3 = "83,50".
            QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("09/12/2024"));
            QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("6 schede"));
            QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("08/12/2024"));
            QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("3 schede"));
            QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("03/12/2024"));
            QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("83,50"));
            list->scrollToItem(list->topLevelItem(row));
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnRipristina")), Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        seleziona(QStringLiteral("Mario.dia"));
        clicca("btnVersioni");
    };
    ripristina(1);
    // The file name uses dashes in the date, while the message uses slashes.
    const QString nuovo = QStringLiteral("Mario (copia del 08-12-2024).dia");
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.last().tipo, TipoMessaggio::Informazione);
    QCOMPARE(m_msg.mostrati.last().testo,
        QStringLiteral("La copia del 08/12/2024 è stata ripristinata nel nuovo diario Mario (copia del "
                       "08-12-2024)."));
    // "Mario (copia…" sorts before "Mario.dia" because ' ' < '.'.
    QCOMPARE(voci(), (QStringList { QStringLiteral("Mario (copia del 08-12-2024).dia"), QStringLiteral("Mario.dia") }));
    QCOMPARE(lista()->selectedItems().size(), 1);
    QCOMPARE(lista()->selectedItems().first()->text(), nuovo);
    // The new diary holds the 8 December copy, gets a copy of the profile, and leaves Mario.dia
    // untouched.
    QCOMPARE(contenuto(m_fin.cartella + nuovo), older);
    QCOMPARE(contenuto(m_fin.cartella + QStringLiteral("Mario (copia del 08-12-2024).ini")),
        QByteArray("[Dati Personali]\r\nNome=Mario\r\n"));
    QCOMPARE(contenuto(m_fin.cartella + QStringLiteral("Mario.dia")), older.left(2180));

    // The same copy again: the name is taken, a number is added.
    ripristina(1);
    // The name from the first restore is taken, so " (2)" goes before the extension, and the list
    // grows to 3.
    QCOMPARE(lista()->selectedItems().first()->text(), QStringLiteral("Mario (copia del 08-12-2024) (2).dia"));
    QCOMPARE(lista()->count(), 3);
    QCOMPARE(etichetta("lblCreati"), QStringLiteral("Sono stati creati 3 diari."));
}

void TestApriArchivio::unreadableCopyCannotBeRestored()
{
    crea(QStringLiteral("Mario.dia"), QByteArray(3 * 2180, 'm'));
    copia(QStringLiteral("Mario"), QDate(2024, 12, 8));
    copia(QStringLiteral("Mario"), QDate(2024, 12, 9));
    // The 9 December copy is shortened by 8 bytes, so that it no longer reads.
    const QString damaged = copie::cartellaCopie(m_fin.cartella, QStringLiteral("Mario")) + "/2024-12-09.dia.gz";
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() - 8));
    f.close();
    mostra();
    seleziona(QStringLiteral("Mario.dia"));
    bool checked = false;
    ui::impostaGestoreModale([&](QDialog* d) {
        QTreeWidget* list = copieIn(d);
        auto* ripristina = d->findChild<QPushButton*>(QStringLiteral("btnRipristina"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // The damaged copy is still listed, in place of its record count, and selecting it
        // disables Ripristina.
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("copia illeggibile"));
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("3 schede"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QVERIFY(!ripristina->isEnabled());
        // A double click asks for the restore too: it is refused with a word.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QCOMPARE(m_msg.mostrati.size(), 1);
        QCOMPARE(m_msg.mostrati.last().testo,
            QStringLiteral("Attenzione: la copia del 09/12/2024 non è leggibile e non può essere ripristinata."));
        QVERIFY(d->isVisible());
        // Selecting the readable copy enables Ripristina again, so the button follows the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
        QVERIFY(ripristina->isEnabled());
        checked = true;
    });
    clicca("btnVersioni");
    // Proves the handler ran; a restore was never pressed, so the list is unchanged.
    QVERIFY(checked);
    QCOMPARE(voci(), QStringList { QStringLiteral("Mario.dia") });
}

// QTEST_MAIN creates the QApplication and runs every slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestApriArchivio)
#include "tst_apriarchivio.moc"
