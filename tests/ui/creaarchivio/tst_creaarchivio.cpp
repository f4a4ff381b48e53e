// The create-diary window: name rules, the three messages, the file it leaves behind.
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Aperture.h"
#include "ui/common/Finestre.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"

#include "common/Digita.h"
#include "common/Riduci.h"
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <QTest>

#include <memory>
#include <optional>

using namespace pesalibro;

namespace {

// Every expected text here is compared verbatim with what the fake message box recorded, so a
// change to the window's wording must be copied here character for character.
const QString kNomeVuoto = QStringLiteral("Attenzione: per creare il nuovo diario è necessario indicare il suo nome.");
// The \r\n\r\n pairs are part of the expected text, so a message built with plain \n line breaks
// would not match.
const QString kGiaUsato = QStringLiteral(
    "Attenzione: il nome del diario indicato è già stato utilizzato in precedenza.\r\n\r\nInserire un nome diverso "
    "oppure, se si desidera aprire un diario già creato, premere il pulsante Apri diario esistente.");
const QString kCreato = QStringLiteral(
    "Il file di archivio relativo al nuovo diario è stato creato con successo.\r\n\r\nE' ora possibile "
    "visualizzarlo nell'elenco dei diari esistenti.");

using testsupport::digita;

} // namespace

// Each slot runs against a newly built window, start screen and temporary folder, because init and
// cleanup run around every test and every data row.
class TestCreaArchivio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showingStartsEmptyWithFocus();
    void blankNameIsRefused_data();
    void blankNameIsRefused();
    void createsTheTrimmedName_data();
    void createsTheTrimmedName();
    void nameInUseIsRefused();
    void restoringKeepsTheName();
    void refusedCharactersAreSwallowed();
    void returnCreatesNothing();
    void pastedPathIsRefused_data();
    void pastedPathIsRefused();
    void failedCreationReachesTheErrorHandler();
    void everyWayOutLeadsToTheStartScreen_data();
    void everyWayOutLeadsToTheStartScreen();
    void helpShowsDiaryManagement();

private:
    // The field is looked up by object name on each call, so a renamed widget gives a null pointer
    // and the test crashes instead of failing cleanly.
    QLineEdit* txtFile() { return m_win->findChild<QLineEdit*>(QStringLiteral("txtFile")); }
    void applica() { QTest::mouseClick(m_win->findChild<QWidget*>(QStringLiteral("btnApplica")), Qt::LeftButton); }
    // Lists every entry except . and .., folders included, so any stray file or subfolder makes
    // the isEmpty checks fail.
    QStringList fileNellaCartella() { return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    std::unique_ptr<QTemporaryDir> m_dir;
    Finestre m_fin;
    FakeMessageBoxes m_msg;
    // Optional so that init can emplace a new guard for each test and cleanup can end it after
    // both windows are gone.
    std::optional<SeamGuard> m_seams;
    // m_fin.frmAvvio and m_fin.frmCreaArchivio hold raw pointers into these two, so cleanup
    // destroys the windows before the pointers could be used again.
    std::unique_ptr<TfrmAvvio> m_avvio;
    std::unique_ptr<TfrmCreaArchivio> m_win;
};

void TestCreaArchivio::init()
{
    // A new folder per test means fileNellaCartella sees only what this test produced.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_fin = Finestre();
    // The tests build full paths as m_fin.cartella + file, so this value has to end with a
    // separator.
    m_fin.cartella = Finestre::cartellaConSeparatore(m_dir->path());
    m_msg = FakeMessageBoxes();
    // The fake is installed before either window is built, so no real message box can appear
    // during construction or during the test.
    m_seams.emplace(Sostituti { .messaggi = &m_msg });
    m_avvio = std::make_unique<TfrmAvvio>(m_fin);
    // frmAvvio is filled in before the create window exists, so the create window can always reach
    // the start screen it returns to.
    m_fin.frmAvvio = m_avvio.get();
    m_win = std::make_unique<TfrmCreaArchivio>(m_fin);
    m_fin.frmCreaArchivio = m_win.get();
    m_win->show();
    // The window must be active for the hasFocus checks to pass; without this, focus stays
    // elsewhere and those checks fail.
    QApplication::setActiveWindow(m_win.get());
    QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
}

void TestCreaArchivio::cleanup()
{
    // Teardown runs in reverse order of creation: windows first, then the message substitutes,
    // then the folder they wrote into.
    m_win.reset();
    m_avvio.reset();
    m_seams.reset();
    m_dir.reset();
}

void TestCreaArchivio::showingStartsEmptyWithFocus()
{
    // The leading space in the title is part of the expected value.
    QCOMPARE(m_win->windowTitle(), QStringLiteral(" Pesalibro - Creazione nuovo diario"));
    // This limit of 250 is the same length used later to build a path that is too long to open.
    QCOMPARE(txtFile()->maxLength(), 250);
    QVERIFY(txtFile()->text().isEmpty());
    // QTRY_VERIFY retries while events are processed, because focus may only arrive after the show
    // event has been handled.
    QTRY_VERIFY(txtFile()->hasFocus());
}

void TestCreaArchivio::blankNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    // A null QString, a run of spaces and a single tab all count as blank once the name is
    // trimmed.
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("    ");
    QTest::newRow("tab") << QStringLiteral("\t");
}

void TestCreaArchivio::blankNameIsRefused()
{
    QFETCH(QString, name);
    txtFile()->setText(name);
    // Focus is moved away first so the hasFocus check shows that the refusal puts focus back in
    // the field.
    m_win->setFocus();
    applica();
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Avviso);
    QCOMPARE(m_msg.mostrati.first().testo, kNomeVuoto);
    QVERIFY(txtFile()->hasFocus());
    QVERIFY(fileNellaCartella().isEmpty());
    // lblFile stays empty when the name is refused; on success it shows the full path of the new
    // file.
    QVERIFY(m_win->findChild<QLabel*>(QStringLiteral("lblFile"))->text().isEmpty());
    QVERIFY(m_win->isVisible());
}

void TestCreaArchivio::createsTheTrimmedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    // Only the outer whitespace is trimmed; inner spaces and characters such as | and . are kept
    // in the file name.
    QTest::newRow("spaces around") << QStringLiteral("  Dieta di Mario  ") << QStringLiteral("Dieta di Mario.dia");
    QTest::newRow("dot, bar") << QStringLiteral("dieta.v2 | estate") << QStringLiteral("dieta.v2 | estate.dia");
    QTest::newRow("accented letters") << QStringLiteral("Caffè à la") << QStringLiteral("Caffè à la.dia");
    QTest::newRow("dots inside") << QStringLiteral("Dieta... Mario") << QStringLiteral("Dieta... Mario.dia");
    // Nothing is stripped from the end: "Rossi M.." plus ".dia" gives "Rossi M...dia", with three
    // dots.
    QTest::newRow("dots at the end") << QStringLiteral("Rossi M..") << QStringLiteral("Rossi M...dia");
}

void TestCreaArchivio::createsTheTrimmedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, file);
    // digita sends keystrokes, so the character filter runs; the next line checks that none of
    // these characters was swallowed.
    digita(txtFile(), typed);
    QCOMPARE(txtFile()->text(), typed);
    applica();
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Informazione);
    QCOMPARE(m_msg.mostrati.first().testo, kCreato);
    QCOMPARE(fileNellaCartella(), QStringList { file });
    // The new archive is created with a size of zero bytes.
    QCOMPARE(QFileInfo(m_fin.cartella + file).size(), 0);
    QCOMPARE(m_win->findChild<QLabel*>(QStringLiteral("lblFile"))->text(), m_fin.cartella + file);
    // A successful creation hides this window and shows the start screen in its place.
    QVERIFY(!m_win->isVisible());
    QVERIFY(m_avvio->isVisible());

    // The next showing starts again with an empty name.
    m_win->show();
    // Showing the window again clears the field, so the name typed last time does not carry over.
    QVERIFY(txtFile()->text().isEmpty());
}

void TestCreaArchivio::nameInUseIsRefused()
{
    QFile existing(m_fin.cartella + QStringLiteral("Mario.dia"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // The existing file is given 2180 bytes so the size check after Apply shows it was neither
    // truncated nor rewritten.
    existing.write(QByteArray(2180, 'x'));
    existing.close();

    // With its trailing space trimmed, "Mario " becomes "Mario", which clashes with Mario.dia; the
    // field itself keeps the untrimmed text.
    digita(txtFile(), QStringLiteral("Mario "));
    applica();
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Avviso);
    QCOMPARE(m_msg.mostrati.first().testo, kGiaUsato);
    QCOMPARE(QFileInfo(existing.fileName()).size(), 2180);
    QCOMPARE(txtFile()->text(), QStringLiteral("Mario "));
    QVERIFY(m_win->isVisible());
}

void TestCreaArchivio::restoringKeepsTheName()
{
    digita(txtFile(), QStringLiteral("Mario"));
    // The name must survive the window being minimised and restored, and Apply must still use it
    // afterwards.
    testsupport::riduciERipristina(m_win.get());
    QVERIFY(m_win->isVisible());
    QCOMPARE(txtFile()->text(), QStringLiteral("Mario"));
    applica();
    QCOMPARE(fileNellaCartella(), QStringList { QStringLiteral("Mario.dia") });
}

void TestCreaArchivio::refusedCharactersAreSwallowed()
{
    const QString refused = QStringLiteral("\"*/:<>?\\\u00B0\u00C7\u00D1\u00E7\u00F1");
    // The size is asserted so that an edit to the literal, or an escape that was lost, shows up
    // here and not as a weaker test.
    QCOMPARE(refused.size(), 13);
    digita(txtFile(), QStringLiteral("ab"));
    // Each character is typed on its own after "ab", so the message names the exact character that
    // got through.
    for (const QChar c : refused) {
        digita(txtFile(), QString(c));
        QVERIFY2(txtFile()->text() == QStringLiteral("ab"), qPrintable(QStringLiteral("typed %1").arg(c)));
    }
    // Accented letters, |, the dot and the space are all accepted, which these rows confirm
    // against the refused set.
    digita(txtFile(), QStringLiteral("éà|. x"));
    QCOMPARE(txtFile()->text(), QStringLiteral("abéà|. x"));
}

void TestCreaArchivio::returnCreatesNothing()
{
    digita(txtFile(), QStringLiteral("Mario"));
    // Neither Return nor keypad Enter may act as a default button: no message, no file, and the
    // window stays open.
    QTest::keyClick(txtFile(), Qt::Key_Return);
    QTest::keyClick(txtFile(), Qt::Key_Enter);
    QVERIFY(m_msg.mostrati.isEmpty());
    QVERIFY(fileNellaCartella().isEmpty());
    QVERIFY(m_win->isVisible());
}

void TestCreaArchivio::pastedPathIsRefused_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("slash") << QStringLiteral("sub/Mario");
    QTest::newRow("backslash") << QStringLiteral("sub\\Mario");
    QTest::newRow("parent folder") << QStringLiteral("../Mario");
    // The NUL is joined in with QChar(0) so that it sits inside the string rather than ending the
    // literal.
    QTest::newRow("NUL") << QStringLiteral("Ros") + QChar(0) + QStringLiteral("si Mario");
    QTest::newRow("tab") << QStringLiteral("Rossi\tMario");
    QTest::newRow("line feed") << QStringLiteral("Rossi\nMario");
    QTest::newRow("carriage return") << QStringLiteral("Rossi\rMario");
    QTest::newRow("escape") << QStringLiteral("Rossi\x1bMario");
}

void TestCreaArchivio::pastedPathIsRefused()
{
    QFETCH(QString, pasted);
    QDir(m_dir->path()).mkdir(QStringLiteral("sub"));
    // Only what this name could have made is compared: other tests come and go in the same parent.
    const QStringList traces { QStringLiteral("*Mario*"), QStringLiteral("*.dia") };
    // The parent is listed before the paste to catch "../Mario" creating a file outside the
    // program folder.
    const QStringList parentBefore = QDir(m_dir->path() + QStringLiteral("/..")).entryList(traces);
    QApplication::clipboard()->setText(pasted);
    // Pasting skips the keystroke filter; the next line confirms the text arrived whole, so the
    // refusal has to come from Apply.
    txtFile()->paste();
    QCOMPARE(txtFile()->text(), pasted);
    applica();
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Avviso);
    QCOMPARE(m_msg.mostrati.first().testo,
        QStringLiteral("Attenzione: il nome del diario non può contenere i caratteri / e \\ né caratteri di "
                       "controllo (tabulazioni, a capo)."));
    QCOMPARE(fileNellaCartella(), QStringList { QStringLiteral("sub") });
    QVERIFY(QDir(m_dir->path() + QStringLiteral("/sub")).isEmpty());
    QCOMPARE(QDir(m_dir->path() + QStringLiteral("/..")).entryList(traces), parentBefore);
    QVERIFY(m_win->isVisible());
}

void TestCreaArchivio::failedCreationReachesTheErrorHandler()
{
    // A folder of that name is not a diary in use, but the file cannot be made there.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Mario.dia")));
    digita(txtFile(), QStringLiteral("Mario"));
    applica();
    QCOMPARE(m_msg.mostrati.size(), 1);
    // Only parts of the text are pinned down (the file name and the final period), because the
    // rest comes from the failing operation.
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Semplice);
    QVERIFY(m_msg.mostrati.first().testo.contains(QStringLiteral("Mario.dia")));
    QVERIFY(m_msg.mostrati.first().testo.endsWith(QLatin1Char('.')));
    QVERIFY(QFileInfo(m_fin.cartella + QStringLiteral("Mario.dia")).isDir());
    QCOMPARE(txtFile()->text(), QStringLiteral("Mario"));
    QVERIFY(m_win->isVisible());
    // On failure the window stays open and the start screen stays hidden.
    QVERIFY(!m_avvio->isVisible());

    // A path beyond what the archive can open is refused the same way.
    m_msg.mostrati.clear();
    // 250 is the field's maxLength, so setText is accepted; the folder prefix and ".dia" then push
    // the full path beyond the limit.
    txtFile()->setText(QString(250, QLatin1Char('n')));
    applica();
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().tipo, TipoMessaggio::Semplice);
    // Only the folder from the first half of the test remains, so the long name created nothing.
    QCOMPARE(fileNellaCartella(), QStringList { QStringLiteral("Mario.dia") });
}

void TestCreaArchivio::everyWayOutLeadsToTheStartScreen_data()
{
    // true clicks btnAnnulla; false closes through close(), which stands in for the title-bar
    // button.
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Annulla") << true;
    QTest::newRow("title-bar close") << false;
}

void TestCreaArchivio::everyWayOutLeadsToTheStartScreen()
{
    QFETCH(bool, byButton);
    digita(txtFile(), QStringLiteral("Mario"));
    if (byButton)
        QTest::mouseClick(m_win->findChild<QWidget*>(QStringLiteral("btnAnnulla")), Qt::LeftButton);
    else
        m_win->close();
    QVERIFY(!m_win->isVisible());
    QVERIFY(m_avvio->isVisible());
    // Leaving with a name typed creates nothing and shows no message.
    QVERIFY(fileNellaCartella().isEmpty());
    QVERIFY(m_msg.mostrati.isEmpty());
}

void TestCreaArchivio::helpShowsDiaryManagement()
{
    QList<ui::Guida> asked;
    // The lambda captures asked by reference; it stays valid because the click below runs it
    // synchronously within this test.
    m_fin.aperture.guida = [&](QWidget* owner, ui::Guida g) {
        QCOMPARE(owner, m_win.get());
        asked.append(g);
    };
    QTest::mouseClick(m_win->findChild<QWidget*>(QStringLiteral("imgGuida")), Qt::LeftButton);
    // Exactly one help request, for diary management, with the window as its owner.
    QCOMPARE(asked, QList<ui::Guida> { ui::Guida::GestioneDiari });
}

QTEST_MAIN(TestCreaArchivio)
#include "tst_creaarchivio.moc"
