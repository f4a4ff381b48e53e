/*
 * Turns exceptions into message boxes: eseguiProtetto and ApplicazioneProtetta::notify catch a
 * std::exception and hand it to mostraEccezioneCorrente, which rethrows it to choose the text and
 * shows it through Messaggio.
 */
#include "platform/gui/ErrorHandler.h"

#include "platform/Failure.h"
#include "platform/gui/MessageBoxes.h"

#include <exception>
#include <new>

namespace pesalibro {
namespace {

// Shows the exception being handled in a plain box.
void mostraEccezioneCorrente(QWidget* parent)
{
    QString text;
    try {
        // Rethrows the exception in flight, so this may only run inside a catch block; bad_alloc
        // is caught before std::exception, from which it derives.
        throw;
    } catch (const Failure& f) {
        text = f.text();
    } catch (const std::bad_alloc&) {
        text = kMemoriaEsaurita;
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    }
    Messaggio(parent, TipoMessaggio::Semplice, testoErrore(text));
}

} // namespace

QString testoErrore(const QString& text)
{
    // "Peso errato" becomes "Peso errato."; an empty text becomes ".".
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

bool eseguiProtetto(QWidget* parent, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception&) {
        mostraEccezioneCorrente(parent);
        return false;
    }
}

bool ApplicazioneProtetta::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        mostraEccezioneCorrente(QApplication::activeWindow());
        return false;
    }
}

} // namespace pesalibro
