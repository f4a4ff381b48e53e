// The start screen: its commands, the windows it opens and the ways out.
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/Shell.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Aperture.h"
#include "ui/common/Finestre.h"
#include "ui/common/Modale.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace pesalibro;

// Each test gets a fresh start screen, create window, open window and fake shell from init, and
// cleanup tears them down again, so no visibility or click from one test carries into the next.
class TestAvvio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void commandsShowTheirWindow_data();
    void commandsShowTheirWindow();
    void picturesOpenTheirWindows_data();
    void picturesOpenTheirWindows();
    void siteGoesToTheShell();
    void waysOut_data();
    void waysOut();

private:
    // A failed QVERIFY2 here returns only from this helper, so the calling test still records the
    // failure, with the missing object name as its message, and then goes on with its own checks.
    void clicca(const QString& name)
    {
        QWidget* w = m_avvio->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Each window is built with this same registry and its pointer is then stored back into it;
    // the start screen reaches the create and open windows through it.
    Finestre m_fin;
    FakeShell m_shell;
    // Held in an optional so that init can install a new guard for each test and cleanup can
    // remove it.
    std::optional<SeamGuard> m_seams;
    std::unique_ptr<TfrmCreaArchivio> m_crea;
    std::unique_ptr<TfrmApriArchivio> m_apri;
    std::unique_ptr<TfrmAvvio> m_avvio;
};

void TestAvvio::init()
{
    // Starting from an empty registry drops the window pointers left by the previous test, whose
    // windows cleanup has already destroyed.
    m_fin = Finestre();
    m_fin.cartella = QDir::tempPath() + QLatin1Char('/');
    m_crea = std::make_unique<TfrmCreaArchivio>(m_fin);
    m_apri = std::make_unique<TfrmApriArchivio>(m_fin);
    m_fin.frmCreaArchivio = m_crea.get();
    m_fin.frmApriArchivio = m_apri.get();
    // The start screen is constructed only after m_fin already holds both the create and the open
    // window.
    m_avvio = std::make_unique<TfrmAvvio>(m_fin);
    m_fin.frmAvvio = m_avvio.get();
    m_shell = FakeShell();
    // With the fake shell in place, any address the start screen asks the platform to open is only
    // appended to m_shell.aperti, which siteGoesToTheShell then reads.
    m_seams.emplace(Sostituti { .shell = &m_shell });
    m_avvio->show();
    // Clicks and isVisible checks need a window that is really on screen, so each test starts only
    // once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_avvio.get()));
}

void TestAvvio::cleanup()
{
    // The start screen goes first, before the windows whose pointers it was given, and the seams
    // go last, the reverse of the order init set them up.
    m_avvio.reset();
    m_apri.reset();
    m_crea.reset();
    m_seams.reset();
}

void TestAvvio::layout()
{
    // The leading space in the title is part of the expected text.
    QCOMPARE(m_avvio->windowTitle(), QStringLiteral(" Pesalibro"));
    QVERIFY(m_avvio->windowState() & Qt::WindowMaximized);
    auto* pan = m_avvio->findChild<QWidget*>(QStringLiteral("panContainer"));
    QVERIFY(pan);
    // The inner panel keeps a fixed 995 by 692 size even though the window itself is maximized.
    QCOMPARE(pan->size(), QSize(995, 692));
    // Every command is a picture with the hand cursor; the decorations are not.
    for (const char* name :
        { "imgInfo", "imgGuida", "imgCrea", "btnCrea", "imgApri", "btnApri", "imgSito", "imgCopyright", "imgEsci" }) {
        auto* picture = m_avvio->findChild<ui::Immagine*>(QLatin1String(name));
        QVERIFY2(picture && picture->cliccabile(), name);
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
    }
    for (const char* name : { "icoMele", "icoTitolo01", "imgSottotitolo" })
        QVERIFY(!m_avvio->findChild<ui::Immagine*>(QLatin1String(name))->cliccabile());
}

// Each command is tried through both its picture and its label; create is true when the create
// window should appear and false when the open window should.
void TestAvvio::commandsShowTheirWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("create");
    QTest::newRow("create picture") << QStringLiteral("imgCrea") << true;
    QTest::newRow("create label") << QStringLiteral("btnCrea") << true;
    QTest::newRow("open picture") << QStringLiteral("imgApri") << false;
    QTest::newRow("open label") << QStringLiteral("btnApri") << false;
}

void TestAvvio::commandsShowTheirWindow()
{
    QFETCH(QString, command);
    QFETCH(bool, create);
    QSignalSpy uscita(m_avvio.get(), &TfrmAvvio::uscita);
    clicca(command);
    // Exactly one of the two windows ends up shown, and the start screen is hidden.
    QCOMPARE(m_crea->isVisible(), create);
    QCOMPARE(m_apri->isVisible(), !create);
    QVERIFY(!m_avvio->isVisible());
    // Hiding the start screen is not closing it.
    QCOMPARE(uscita.count(), 0);
}

// Each row pairs a picture with the name of the Aperture callback its click should run.
void TestAvvio::picturesOpenTheirWindows_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("opener");
    QTest::newRow("information") << QStringLiteral("imgInfo") << QStringLiteral("info");
    QTest::newRow("splash") << QStringLiteral("imgCopyright") << QStringLiteral("splash");
    QTest::newRow("help") << QStringLiteral("imgGuida") << QStringLiteral("guida");
}

void TestAvvio::picturesOpenTheirWindows()
{
    QFETCH(QString, picture);
    QFETCH(QString, opener);
    // The lambdas below capture these by reference to record which callback ran and which owner
    // widget it was handed.
    QStringList calls;
    QWidget* owner = nullptr;
    // The callbacks are replaced after the start screen was built, and the checks below expect the
    // click to reach these replacements.
    ui::Aperture& a = m_fin.aperture;
    a.info = [&](QWidget* o) {
        calls << QStringLiteral("info");
        owner = o;
    };
    a.splash = [&](QWidget* o) {
        calls << QStringLiteral("splash");
        owner = o;
    };
    a.guida = [&](QWidget* o, ui::Guida g) {
        QCOMPARE(g, ui::Guida::Avvio);
        calls << QStringLiteral("guida");
        owner = o;
    };
    clicca(picture);
    // The list must hold exactly the expected name once; any second call or a different callback
    // fails the comparison.
    QCOMPARE(calls, QStringList { opener });
    QCOMPARE(owner, m_avvio.get());
    QVERIFY(m_avvio->isVisible());
    // None of these pictures may go through the shell, and the start screen stays open.
    QVERIFY(m_shell.aperti.isEmpty());
}

void TestAvvio::siteGoesToTheShell()
{
    clicca(QStringLiteral("imgSito"));
    // The site picture makes exactly one call to the shell, with this address.
    QCOMPARE(m_shell.aperti, QList<QString> { QStringLiteral("https://www.pesalibro.example.org") });
    QVERIFY(m_avvio->isVisible());
}

void TestAvvio::waysOut_data()
{
    QTest::addColumn<bool>("byPicture");
    QTest::newRow("exit picture") << true;
    QTest::newRow("title-bar close") << false;
}

void TestAvvio::waysOut()
{
    QFETCH(bool, byPicture);
    QSignalSpy uscita(m_avvio.get(), &TfrmAvvio::uscita);
    if (byPicture)
        clicca(QStringLiteral("imgEsci"));
    else
        QVERIFY(m_avvio->close());
    // Both ways out emit uscita exactly once and leave neither the create nor the open window
    // showing.
    QCOMPARE(uscita.count(), 1);
    QVERIFY(!m_crea->isVisible());
    QVERIFY(!m_apri->isVisible());
}

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
