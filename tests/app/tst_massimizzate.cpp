// Maximised windows where nothing maximises them: this test runs on its own X server with no window
// manager, where a maximised window would otherwise open at its own size in the top-left corner.
#include "access/Crypt.h"
#include "app/Programma.h"
#include "common/Finti.h"
#include "common/SeamGuard.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/avvio/TfrmAvvio.h"
#include "ui/common/Widgets.h"
#include "ui/creaarchivio/TfrmCreaArchivio.h"
#include "ui/diario/TfrmDiario.h"
#include "ui/password/TfrmCambiaPassword.h"
#include "ui/password/TfrmPassword.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class TestMassimizzate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void finestraMassimizzataRiempieLoSchermo();
    void finestraNormaleNonCambia();
    void soloAlPrimoShow();
    void finestreMassimizzateDelProgramma();

private:
    void controlla(QWidget* w, const QRect& area);
    void clicca(QWidget* window, const char* name);
    void digita(QWidget* window, const char* field, const QString& text);
};

void TestMassimizzate::initTestCase()
{
    QVERIFY(QGuiApplication::primaryScreen());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestMassimizzate::init()
{
    // The program's windows are checked in a run of their own: there the program alone, by
    // starting up, must have asked for the whole screen.
    if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("finestreMassimizzateDelProgramma"))
        ui::riempiSchermoMassimizzate();
}

void TestMassimizzate::finestraMassimizzataRiempieLoSchermo()
{
    QWidget w;
    w.resize(400, 300);
    w.setWindowState(Qt::WindowMaximized);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry(), w.screen()->availableGeometry());
}

void TestMassimizzate::finestraNormaleNonCambia()
{
    QWidget w;
    w.setGeometry(20, 30, 400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry(), QRect(20, 30, 400, 300));
}

void TestMassimizzate::soloAlPrimoShow()
{
    QWidget w;
    w.resize(400, 300);
    w.setWindowState(Qt::WindowMaximized);
    w.show();
    // A size given to the window later (by the user or a window manager) is its own.
    w.setGeometry(10, 10, 500, 400);
    w.hide();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry(), QRect(10, 10, 500, 400));
}

void TestMassimizzate::finestreMassimizzateDelProgramma()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriviPassword(dir.path(), PasswordDaMemorizzare(QStringLiteral("parcheggiatore")));
    QFile diario(dir.filePath(QStringLiteral("Prova.dia")));
    QVERIFY(diario.open(QIODevice::WriteOnly));
    diario.close();
    pesalibro::FakeMessageBoxes messaggi;
    const SeamGuard seams(Sostituti { .messaggi = &messaggi });
    app::Programma programma(dir.path(), [] {});
    Finestre& fin = programma.finestre();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    // The way a user goes: login, start screen, create and back, open, the editor.
    programma.avvia();
    QVERIFY(QTest::qWaitForWindowExposed(fin.frmPassword));
    digita(fin.frmPassword, "txtPassword", QStringLiteral("parcheggiatore"));
    clicca(fin.frmPassword, "cmdOK");
    controlla(fin.frmAvvio, area);
    clicca(fin.frmAvvio, "imgCrea");
    controlla(fin.frmCreaArchivio, area);
    clicca(fin.frmCreaArchivio, "btnAnnulla");
    controlla(fin.frmAvvio, area);
    clicca(fin.frmAvvio, "imgApri");
    controlla(fin.frmApriArchivio, area);
    auto* elenco = fin.frmApriArchivio->findChild<QListWidget*>(QStringLiteral("lstFiles"));
    QVERIFY(elenco && elenco->count() == 1);
    elenco->setCurrentRow(0);
    clicca(fin.frmApriArchivio, "btnApri");
    controlla(fin.frmDiario, area);
}

void TestMassimizzate::controlla(QWidget* w, const QRect& area)
{
    QVERIFY(w->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The panel sits centred in the whole screen, not in a window of the panel's size.
    QCOMPARE(w->geometry(), area);
}

void TestMassimizzate::clicca(QWidget* window, const char* name)
{
    QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
    QVERIFY2(w, name);
    QTest::mouseClick(w, Qt::LeftButton);
}

void TestMassimizzate::digita(QWidget* window, const char* field, const QString& text)
{
    auto* w = window->findChild<QLineEdit*>(QLatin1String(field));
    QVERIFY2(w, field);
    w->setFocus();
    QTest::keyClicks(w, text);
}

QTEST_MAIN(TestMassimizzate)
#include "tst_massimizzate.moc"
