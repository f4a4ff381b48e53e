// A second reference for the start-up benchmark: the bare program with one line of text in its
// window. Whatever shows text pays for the font set-up once; this program measures that floor.
// Linked with SondaAvvio.cpp, which reports its first painting.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Pesalibro"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
