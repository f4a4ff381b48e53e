#include "platform/gui/ErrorHandler.h"

#include "platform/Failure.h"
#include "platform/gui/MessageBoxes.h"

#include <exception>
#include <new>

namespace pesalibro {

QString testoErrore(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

bool eseguiProtetto(QWidget* parent, const std::function<void()>& action)
{
    QString text;
    try {
        action();
        return true;
    } catch (const Failure& f) {
        text = f.text();
    } catch (const std::bad_alloc&) {
        text = kMemoriaEsaurita;
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    }
    Messaggio(parent, TipoMessaggio::Semplice, testoErrore(text));
    return false;
}

bool ApplicazioneProtetta::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    eseguiProtetto(QApplication::activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace pesalibro
