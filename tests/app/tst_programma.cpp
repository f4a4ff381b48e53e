// The whole program on a temporary program folder: start-up, the window flow and the ways out.
#include "access/Crypt.h"
#include "app/Programma.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "common/Testi.h"
#include "data/Profilo.h"
#include "data/Scheda.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Shell.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/EditorScheda.h"
#include "ui/common/Modale.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace pesalibro;

// Each test function gets its own temporary folder with a stored password, and fresh fake message
// boxes and shell installed through a seam guard. It also gets a newly started program whose end
// callback only counts how many times it was called.
class TestProgramma : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launchShowsOnlyTheLogin();
    void restIsBuiltAfterTheLoginIsPainted();
    void laterWorkRunsOnceAfterTheFirstPainting();
    void loginWorksBeforeTheRestIsBuilt_data();
    void loginWorksBeforeTheRestIsBuilt();
    void wrongThenRightPasswordReachesTheStartScreen();
    void waysOut_data();
    void waysOut();
    void quitLeavesTheEventLoop();
    void startScreenCommandsAndBackAgain();
    void profileOutlivesItsDiary();
    void onDemandWindowsAreFreshAndModal_data();
    void onDemandWindowsAreFreshAndModal();
    void siteBannerOpensTheWebSite();
    void editorReachesItsWindows();
    void passwordStoreStepNeverOverwrites();

private:
    QStringList finestreVisibili() const;
    void accedi();
    void clicca(QWidget* window, const char* name)
    {
        QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void digita(QWidget* window, const char* field, const QString& text)
    {
        auto* f = window->findChild<QLineEdit*>(QLatin1String(field));
        QVERIFY2(f, field);
        QTest::keyClicks(f, text);
    }
    void creaDiario(const QString& name);
    void apriDiario(const QString& entry);

    std::unique_ptr<QTemporaryDir> m_dir;
    FakeMessageBoxes m_msg;
    FakeShell m_shell;
    // Optional so the guard can be built in init and removed in cleanup, around each test
    // function.
    std::optional<SeamGuard> m_seams;
    // Counts calls of the callback the program gets for ending; tests compare it with 0 or 1 to
    // tell whether a way out was taken.
    int m_terminazioni = 0;
    std::unique_ptr<app::Programma> m_prog;
};

void TestProgramma::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The store holds the capitalised password; logging in with "parcheggiatore" works because
    // typed text is capitalised before comparing.
    ScriviPassword(m_dir->path(), Encrypt(QStringLiteral("PARCHEGGIATORE")));
    m_msg = FakeMessageBoxes();
    m_shell = FakeShell();
    // Message boxes and shell calls go to the fakes, which record what was shown or opened and
    // answer as told.
    m_seams.emplace(Sostituti { .messaggi = &m_msg, .shell = &m_shell });
    m_terminazioni = 0;
    m_prog = std::make_unique<app::Programma>(m_dir->path(), [this] { ++m_terminazioni; });
    m_prog->avvia();
}

void TestProgramma::cleanup()
{
    // Torn down in reverse of init, so the program goes while the fakes are still installed and
    // its folder still exists.
    m_prog.reset();
    m_seams.reset();
    m_dir.reset();
}

// Sorted object names of the visible top-level windows, so a check does not depend on creation
// order.
QStringList TestProgramma::finestreVisibili() const
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    names.sort();
    return names;
}

// Logs in and checks that the start screen alone is left visible; most tests start from here.
void TestProgramma::accedi()
{
    QWidget* login = m_prog->finestre().frmPassword;
    digita(login, "txtPassword", QStringLiteral("parcheggiatore"));
    clicca(login, "cmdOK");
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
}

// Goes through the create window and back to the start screen, leaving the new diary in the
// program folder.
void TestProgramma::creaDiario(const QString& name)
{
    Finestre& fin = m_prog->finestre();
    clicca(fin.frmAvvio, "imgCrea");
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmCreaArchivio") });
    digita(fin.frmCreaArchivio, "txtFile", name);
    clicca(fin.frmCreaArchivio, "btnApplica");
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
}

// Selects exactly one matching entry in the open window's list before pressing Apri, and expects
// the editor alone to be visible afterwards.
void TestProgramma::apriDiario(const QString& entry)
{
    Finestre& fin = m_prog->finestre();
    clicca(fin.frmAvvio, "btnApri");
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmApriArchivio") });
    auto* list = fin.frmApriArchivio->findChild<QListWidget*>(QStringLiteral("lstFiles"));
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    found.first()->setSelected(true);
    clicca(fin.frmApriArchivio, "btnApri");
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmDiario") });
}

void TestProgramma::launchShowsOnlyTheLogin()
{
    Finestre& fin = m_prog->finestre();
    // The program folder is kept with a trailing slash, so file paths are built by appending a
    // name.
    QCOMPARE(fin.cartella, m_dir->path() + QLatin1Char('/'));
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmPassword") });
    QVERIFY(fin.frmPassword->windowTitle().startsWith(QStringLiteral(" Pesalibro - ")));
    QCOMPARE(fin.frmPassword->size(), QSize(388, 405));
    QCOMPARE(fin.frmAvvio->windowTitle(), QStringLiteral(" Pesalibro"));
    QCOMPARE(fin.frmApriArchivio->windowTitle(), QStringLiteral(" Pesalibro - Apertura diario"));
    QCOMPARE(fin.frmCreaArchivio->windowTitle(), QStringLiteral(" Pesalibro - Creazione nuovo diario"));
    QCOMPARE(fin.frmCambiaPassword->windowTitle(), QStringLiteral(" Cambia password"));
    QVERIFY(fin.frmDiario);
    QCOMPARE(fin.frmDiario->windowTitle(), QStringLiteral(" Pesalibro - Gestione diario"));
    // The login window has no title-bar buttons; the start screen has the usual ones.
    QVERIFY(!(fin.frmPassword->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(fin.frmAvvio->windowState() & Qt::WindowMaximized);
}

namespace {

// Unlike finestreVisibili, lists every top-level window whose name starts with frm, shown or not,
// to count which windows have been built.
QStringList nomiFinestre()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("frm")))
            names << w->objectName();
    names.sort();
    return names;
}

QWidget* finestraAccesso()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPassword"))
            return w;
    return nullptr;
}

// The six windows the program builds at start-up, sorted for comparison with nomiFinestre.
const QStringList tutteLeFinestre { QStringLiteral("frmApriArchivio"), QStringLiteral("frmAvvio"),
    QStringLiteral("frmCambiaPassword"), QStringLiteral("frmCreaArchivio"), QStringLiteral("frmDiario"),
    QStringLiteral("frmPassword") };

} // namespace

void TestProgramma::restIsBuiltAfterTheLoginIsPainted()
{
    // Only the login window exists until it has been painted; the other five follow, once each.
    QVERIFY(!m_prog->completo());
    QCOMPARE(nomiFinestre(), QStringList { QStringLiteral("frmPassword") });
    QTRY_VERIFY(m_prog->completo());
    QCOMPARE(nomiFinestre(), tutteLeFinestre);
    // Pumping events again must not build the windows a second time: the start screen stays the
    // same object and the count stays six.
    QWidget* avvio = m_prog->finestre().frmAvvio;
    QCoreApplication::processEvents();
    QCOMPARE(m_prog->finestre().frmAvvio, avvio);
    QCOMPARE(nomiFinestre(), tutteLeFinestre);
    // Being built does not show them.
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmPassword") });
}

void TestProgramma::laterWorkRunsOnceAfterTheFirstPainting()
{
    // A new program replaces the one from init, which is destroyed, so this one's later work can
    // be watched from its first step.
    m_prog = std::make_unique<app::Programma>(m_dir->path(), [] {});
    int runs = 0;
    bool built = false;
    m_prog->avvia([&] {
        ++runs;
        built = m_prog->completo();
    });
    QCOMPARE(runs, 0);
    // The work runs only after the first painting, and by then the other windows exist.
    QTRY_COMPARE(runs, 1);
    QVERIFY(built);
    QWidget* login = m_prog->finestre().frmPassword;
    // Repainting and showing the login again must not rerun the work: after 50 ms the count is
    // still one.
    login->repaint();
    login->hide();
    login->show();
    QTest::qWait(50);
    QCOMPARE(runs, 1);
}

void TestProgramma::loginWorksBeforeTheRestIsBuilt_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("OK") << "cmdOK"
                        << "frmAvvio";
    QTest::newRow("Cambia password") << "btnCambiaPassword"
                                     << "frmCambiaPassword";
}

void TestProgramma::loginWorksBeforeTheRestIsBuilt()
{
    // A user quicker than the first painting still reaches the window asked for.
    QFETCH(QString, comando);
    QFETCH(QString, finestra);
    QVERIFY(!m_prog->completo());
    QWidget* login = finestraAccesso();
    QVERIFY(login);
    digita(login, "txtPassword", QStringLiteral("parcheggiatore"));
    clicca(login, comando.toLatin1().constData());
    // Pressing the command builds the missing windows at once rather than waiting for the
    // painting.
    QVERIFY(m_prog->completo());
    QCOMPARE(finestreVisibili(), QStringList { finestra });
    QCOMPARE(nomiFinestre(), tutteLeFinestre);
}

void TestProgramma::wrongThenRightPasswordReachesTheStartScreen()
{
    QWidget* login = m_prog->finestre().frmPassword;
    digita(login, "txtPassword", QStringLiteral("parcheggio"));
    clicca(login, "cmdOK");
    // A wrong password shows one message, with the known text, and stays on the login window.
    QCOMPARE(m_msg.mostrati.size(), 1);
    QCOMPARE(m_msg.mostrati.first().testo, testi::kPasswordErrata);
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmPassword") });
    // Typing appends to the field, so this passes only if the failed attempt left it empty; the
    // spaces around the password and pressing Return instead of OK are accepted too.
    digita(login, "txtPassword", QStringLiteral("  parcheggiatore "));
    QTest::keyClick(login->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    // Logging in is not a way out, so the end callback was never called.
    QCOMPARE(m_terminazioni, 0);
}

void TestProgramma::waysOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("login Esci") << QStringLiteral("cmdEsci");
    QTest::newRow("start screen closed") << QStringLiteral("close");
    QTest::newRow("exit picture") << QStringLiteral("imgEsci");
}

void TestProgramma::waysOut()
{
    QFETCH(QString, way);
    Finestre& fin = m_prog->finestre();
    if (way == QLatin1String("cmdEsci")) {
        clicca(fin.frmPassword, "cmdEsci");
    } else {
        accedi();
        // Creating and leaving a window on the way does not end anything.
        clicca(fin.frmAvvio, "btnCrea");
        clicca(fin.frmCreaArchivio, "btnAnnulla");
        QCOMPARE(m_terminazioni, 0);
        if (way == QLatin1String("close"))
            fin.frmAvvio->close();
        else
            clicca(fin.frmAvvio, "imgEsci");
    }
    // Each way out calls the end callback exactly once.
    QCOMPARE(m_terminazioni, 1);
}

void TestProgramma::quitLeavesTheEventLoop()
{
    // As in the program: the hidden login window does not keep the run alive, and the start
    // screen's closing really leaves the event loop.
    m_prog = std::make_unique<app::Programma>(m_dir->path(), [] { QCoreApplication::quit(); });
    // With quitting on the last closed window turned off, only the end callback can leave the
    // loop, so a return of 0 shows that it did.
    QApplication::setQuitOnLastWindowClosed(false);
    m_prog->avvia();
    bool stuck = false;
    // Runs once the loop started by exec below is running.
    QTimer::singleShot(0, this, [this] {
        accedi();
        m_prog->finestre().frmAvvio->close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    // A watchdog: after 60 seconds it leaves the loop with 1 and marks the run as stuck.
    guard.start(60000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!stuck);
    // Restored for the test functions that follow.
    QApplication::setQuitOnLastWindowClosed(true);
}

void TestProgramma::startScreenCommandsAndBackAgain()
{
    accedi();
    Finestre& fin = m_prog->finestre();
    // The picture and the button lead to the same window; closing the create window directly and
    // pressing Annulla in the open window both return to the start screen.
    for (const char* command : { "imgCrea", "btnCrea" }) {
        clicca(fin.frmAvvio, command);
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmCreaArchivio") });
        fin.frmCreaArchivio->close();
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    }
    for (const char* command : { "imgApri", "btnApri" }) {
        clicca(fin.frmAvvio, command);
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmApriArchivio") });
        clicca(fin.frmApriArchivio, "btnAnnulla");
        QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    }
    QCOMPARE(m_terminazioni, 0);
}

void TestProgramma::profileOutlivesItsDiary()
{
    accedi();
    Finestre& fin = m_prog->finestre();
    creaDiario(QStringLiteral("Mario"));
    QVERIFY(QFile::exists(fin.cartella + QStringLiteral("Mario.dia")));

    apriDiario(QStringLiteral("Mario.dia"));
    auto* editor = dynamic_cast<EditorScheda*>(fin.frmDiario);
    QVERIFY(editor);
    QCOMPARE(editor->nomeDiario(), QStringLiteral("Mario"));
    QCOMPARE(editor->fileArchivio(), fin.cartella + QStringLiteral("Mario.dia"));
    // Fields set on the editor are found in a profile file named after the diary, Mario.ini, once
    // the editor closes.
    editor->impostaCampo(Paziente, QStringLiteral("Mario Rossi"));
    editor->impostaCampo(Statura, QStringLiteral("178"));
    fin.frmDiario->close();
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
    QCOMPARE(LeggiProfilo(fin.cartella + QStringLiteral("Mario.ini")).nome, QStringLiteral("Mario Rossi"));

    // Deleting the diary keeps its profile ...
    clicca(fin.frmAvvio, "imgApri");
    auto* list = fin.frmApriArchivio->findChild<QListWidget*>(QStringLiteral("lstFiles"));
    list->item(0)->setSelected(true);
    // The fake answers Si to the question the delete command asks.
    m_msg.rispondi(Risposta::Si);
    clicca(fin.frmApriArchivio, "btnElimina");
    QCOMPARE(list->count(), 0);
    QVERIFY(!QFile::exists(fin.cartella + QStringLiteral("Mario.dia")));
    QVERIFY(QFile::exists(fin.cartella + QStringLiteral("Mario.ini")));
    clicca(fin.frmApriArchivio, "btnAnnulla");

    // ... which a new diary of the same name picks up.
    creaDiario(QStringLiteral("Mario"));
    // The editor pointer taken at the first opening is used again, so the same editor object is
    // expected; the weight starts at 0,00 with a decimal comma while the profile fields come back.
    apriDiario(QStringLiteral("Mario.dia"));
    QCOMPARE(editor->testoCampo(Paziente), QStringLiteral("Mario Rossi"));
    QCOMPARE(editor->testoCampo(Statura), QStringLiteral("178"));
    QCOMPARE(editor->testoCampo(Peso), QStringLiteral("0,00"));
    fin.frmDiario->close();
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
}

void TestProgramma::onDemandWindowsAreFreshAndModal_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("window");
    QTest::newRow("information") << QStringLiteral("imgInfo") << QStringLiteral("frmInfo");
    QTest::newRow("splash") << QStringLiteral("imgCopyright") << QStringLiteral("frmSplash");
    QTest::newRow("help") << QStringLiteral("imgGuida") << QStringLiteral("frmGuida");
}

void TestProgramma::onDemandWindowsAreFreshAndModal()
{
    QFETCH(QString, picture);
    QFETCH(QString, window);
    accedi();
    QWidget* avvio = m_prog->finestre().frmAvvio;
    // Guarded pointers turn null once a dialog is deleted, which is how the end of the test sees
    // that each was destroyed.
    QList<QPointer<QDialog>> shown;
    // The handler takes the place of running each modal dialog: it checks the dialog's name,
    // parent and modality, then closes it with its own Chiudi button.
    ui::impostaGestoreModale([&](QDialog* d) {
        QCOMPARE(d->objectName(), window);
        QCOMPARE(d->parentWidget(), avvio);
        QVERIFY(d->isModal());
        shown.append(d);
        clicca(d, "btnChiudi");
        QVERIFY(!d->isVisible());
    });
    clicca(avvio, qPrintable(picture));
    clicca(avvio, qPrintable(picture));
    QCOMPARE(shown.size(), 2);
    // Each opening built its own window, and each was destroyed once closed.
    QVERIFY(shown.at(0).isNull());
    QVERIFY(shown.at(1).isNull());
    QVERIFY(avvio->isVisible());
}

void TestProgramma::siteBannerOpensTheWebSite()
{
    accedi();
    clicca(m_prog->finestre().frmAvvio, "imgSito");
    // The fake shell records the address instead of opening it, and no window is added.
    QCOMPARE(m_shell.aperti, QList<QString> { QStringLiteral("https://www.pesalibro.example.org") });
    QCOMPARE(finestreVisibili(), QStringList { QStringLiteral("frmAvvio") });
}

void TestProgramma::editorReachesItsWindows()
{
    accedi();
    creaDiario(QStringLiteral("Anna"));
    apriDiario(QStringLiteral("Anna.dia"));
    QWidget* editor = m_prog->finestre().frmDiario;
    QStringList opened;
    // Each command must open a dialog parented to the editor; the class names are compared in the
    // order of the commands.
    ui::impostaGestoreModale([&](QDialog* d) {
        QCOMPARE(d->parentWidget(), editor);
        opened << QString::fromLatin1(d->metaObject()->className());
    });
    for (const char* command : { "cmdTrova", "cmdStampaScheda", "cmdStampaDiario", "cmdExcel", "cmdGuida" })
        clicca(editor, command);
    QCOMPARE(opened,
        (QStringList { QStringLiteral("TfrmRiepDiario"), QStringLiteral("TfrmStampaScheda"),
            QStringLiteral("TfrmStampaDiario"), QStringLiteral("TfrmExpDiario"), QStringLiteral("TfrmGuida") }));
}

void TestProgramma::passwordStoreStepNeverOverwrites()
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QLatin1String(kFilePassword));
    // Runs the build-time cmake script that writes the password store into the given folder,
    // returning its exit code.
    const auto run = [&] {
        return QProcess::execute(QStringLiteral(PESALIBRO_CMAKE),
            { QStringLiteral("-DCARTELLA=") + folder.path(), QStringLiteral("-P"),
                QStringLiteral(PESALIBRO_SCRIPT_PASSWORD) });
    };
    QCOMPARE(run(), 0);
    QFile f(store);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // On a folder without a store the script writes the default password in the same file form
    // that ScriviPassword produces.
    QCOMPARE(f.readAll(),
        QByteArray("[Accesso]\r\nValore=") + Encrypt(QStringLiteral("PARCHEGGIATORE")).toLatin1() + QByteArray("\r\n"));
    f.close();
    QVERIFY(ConfrontaPassword(LeggiPassword(folder.path()), QStringLiteral("parcheggiatore")));

    // A changed password survives the next build.
    ScriviPassword(folder.path(), PasswordDaMemorizzare(QStringLiteral("bilancia")));
    QCOMPARE(run(), 0);
    // Still the capitalised new password, not the default.
    QCOMPARE(LeggiPassword(folder.path()), Encrypt(QStringLiteral("BILANCIA")));
}

QTEST_MAIN(TestProgramma)
#include "tst_programma.moc"
