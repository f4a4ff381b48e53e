// The baseline of the start-up benchmark: a bare program of the same toolkit that shows one empty
// window. Linked with SondaAvvio.cpp, which reports its first painting.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
