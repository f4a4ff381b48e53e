#pragma once

#include <functional>

class QDialog;

namespace ui {

// Shows a window opened on demand modally and returns its result. Tests may install a hook that
// receives the shown window instead of a nested event loop; the hook drives it and closes it.
int eseguiModale(QDialog* dialog);
void impostaGestoreModale(std::function<void(QDialog*)> hook); // empty restores exec()

} // namespace ui
