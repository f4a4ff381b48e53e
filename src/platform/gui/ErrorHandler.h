#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pesalibro {

// What the user is told when an action ran out of memory.
inline const QString kMemoriaEsaurita =
    QStringLiteral("Attenzione: memoria insufficiente per completare l'operazione.");

// The general error handler: runs an action; a failure that escapes it abandons the action and
// its text is shown in a plain box, with a full stop added when the text has none. Running out of
// memory (std::bad_alloc) is shown as kMemoriaEsaurita.
// Returns false when the action failed.
bool eseguiProtetto(QWidget* parent, const std::function<void()>& action);

// The text shown for a failure.
QString testoErrore(const QString& text);

} // namespace pesalibro
