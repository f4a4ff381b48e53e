// Start-up: software rendering, the toolkit, the carried fonts, the program-wide settings, the window
// set, the login.
#include "app/Geometria.h"
#include "app/Programma.h"
#include "app/Traduzioni.h"
#include "platform/gui/ErrorHandler.h"
#include "report/Caratteri.h"
#include "ui/common/NomiAccessibili.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    // No graphics hardware acceleration: set before the toolkit starts.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    pesalibro::ApplicazioneProtetta application(argc, argv);
    app::caricaTraduzioni(application);
    // The fonts the program folder carries, so the windows look the same on every machine.
    report::registraCaratteri(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    // Off unless PESALIBRO_GEOMETRIA names a file: the end-to-end driver reads the windows there.
    app::installaGeometria(&application);
    ui::installaNomiAccessibili(application);
    // The login window is hidden, not closed, once the start screen is up: the program ends only
    // when one of its ways out says so.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop pairs the windows with the entry pesalibro.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("pesalibro"));

    app::Programma programma(QCoreApplication::applicationDirPath(), [] { QCoreApplication::quit(); });
    // One icon for every window, set once the login window is on screen: drawing it at every size
    // the window system asks for would hold the first window back by several milliseconds.
    programma.avvia([] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/pesalibro.svg"))); });
    return QApplication::exec();
}
