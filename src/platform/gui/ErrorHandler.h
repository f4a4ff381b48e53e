#pragma once

#include <QApplication>
#include <QString>

#include <functional>

class QWidget;

namespace pesalibro {

// What the user is told when an action ran out of memory.
inline const QString kMemoriaEsaurita
    = QStringLiteral("Attenzione: memoria insufficiente per completare l'operazione.");

// The general error handler: runs an action; a failure that escapes it abandons the action and
// its text is shown in a plain box, with a full stop added when the text has none. Running out of
// memory (std::bad_alloc) is shown as kMemoriaEsaurita.
// Returns false when the action failed.
bool eseguiProtetto(QWidget* parent, const std::function<void()>& action);

// The text shown for a failure.
QString testoErrore(const QString& text);

// The program's application object. A failure or an exhausted memory that escapes a window's own
// handling, anywhere in the handling of an event, ends up in the general error handler: the event
// is abandoned and the text shown, instead of the program ending.
class ApplicazioneProtetta : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace pesalibro
