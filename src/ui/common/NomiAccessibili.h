#pragma once

#include <QString>

class QCoreApplication;
class QWidget;

// What a screen reader says for the controls that show no text of their own: edit fields (their
// label without the colon), lists, the calendar and the clickable pictures (their status hint, or
// what they do).
namespace ui {

// The name of a control of a window, by the two objectNames; empty when the control has none here.
QString nomeAccessibile(const QString& finestra, const QString& controllo);

// Names every edit field, list, calendar, text area and clickable picture below the window that has
// no accessible name yet: from the table above, else from its status hint.
void nominaControlli(QWidget* finestra);

// From now on every window is named so the first time it is shown. Call once at start-up.
void installaNomiAccessibili(QCoreApplication& application);

} // namespace ui
