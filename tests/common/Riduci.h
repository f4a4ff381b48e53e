#pragma once

#include <QWidget>

namespace testsupport {

// Minimises a window and brings it back as the task bar does: the window gets the hide and show
// events the system sends, which are no new showing.
inline void riduciERipristina(QWidget* w)
{
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

} // namespace testsupport
