// genera_guida <Guida.pdf> <folder of the screenshots> [folder of the fonts]: writes the help
// document, with the fonts the program carries when their folder is given.
#include "genera_guida/Guida.h"
#include "report/Caratteri.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3 && args.size() != 4) {
        err << "usage: genera_guida <Guida.pdf> <folder of the screenshots> [folder of the fonts]\n";
        return 2;
    }
    if (args.size() == 4 && report::registraCaratteri(args.at(3)).isEmpty()) {
        err << "genera_guida: no fonts in " << args.at(3) << '\n';
        return 1;
    }
    QString errore;
    if (!guidapdf::scriviGuida(args.at(2), args.at(1), &errore)) {
        err << "genera_guida: " << errore << '\n';
        return 1;
    }
    return 0;
}
