#pragma once

class QCoreApplication;

namespace app {

// Loads the toolkit's own Italian texts (the buttons of the message boxes, the print dialog, the
// standard context menus), so that no English word shows in the program's windows. False when the
// translations are not installed: the toolkit then keeps its English texts.
bool caricaTraduzioni(QCoreApplication& application);

} // namespace app
