// genera_guida <Guida.pdf> <folder of the screenshots>: writes the help document.
#include "genera_guida/Guida.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: genera_guida <Guida.pdf> <folder of the screenshots>\n";
        return 2;
    }
    QString errore;
    if (!guidapdf::scriviGuida(args.at(2), args.at(1), &errore)) {
        err << "genera_guida: " << errore << '\n';
        return 1;
    }
    return 0;
}
