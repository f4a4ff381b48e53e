#pragma once

#include <QByteArray>
#include <QString>

class QObject;

namespace app {

// What a driver outside the program needs to find, click and read the windows without copies of
// their layout: every visible top-level window (object name, caption, X window, client rectangle
// on screen, whether it is exposed and active, its focused control, where the pointer last was
// inside it, how many clicks it took in) and each of its visible named controls (object name,
// class, rectangle on screen, enabled, and its text or current row where it has one), as one JSON
// document.
QByteArray descriviFinestre();

// With the environment variable PESALIBRO_GEOMETRIA naming a file, keeps that file holding
// descriviFinestre() from then on: rewritten, whole and at once, after whatever changed what the
// windows show; the text caret stops blinking, shown steadily. Without the variable it does
// nothing and returns false. parent owns the watcher.
bool installaGeometria(QObject* parent);

// The same on a file given by the caller.
void installaGeometria(QObject* parent, const QString& file);

} // namespace app
