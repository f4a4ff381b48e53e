#pragma once

#include <QString>

class QWidget;

namespace pesalibro {

// The kinds of message box the program shows.
enum class TipoMessaggio {
    Avviso, // warning icon, OK and Cancel
    Informazione, // information icon, OK and Cancel
    Errore, // error icon, OK and Cancel
    Conferma, // question icon, Yes and No, Yes the default
    Semplice, // no icon, one OK button
};

enum class Risposta { Ok, Annulla, Si, No };

// Every message box goes through this seam, so tests can answer it and read what was shown.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual Risposta mostra(QWidget* parent, TipoMessaggio tipo, const QString& testo) = 0;
};

// The real boxes of the toolkit.
class QtMessageBoxes : public MessageBoxes
{
public:
    Risposta mostra(QWidget* parent, TipoMessaggio tipo, const QString& testo) override;
};

// The boxes in use; the real ones unless a test has set others.
MessageBoxes& messaggi();
void impostaMessaggi(MessageBoxes* boxes); // nullptr restores the real ones

inline Risposta Messaggio(QWidget* parent, TipoMessaggio tipo, const QString& testo)
{
    return messaggi().mostra(parent, tipo, testo);
}

} // namespace pesalibro
