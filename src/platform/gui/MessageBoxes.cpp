/*
 * Real message boxes behind a replaceable pointer: messaggi() returns the object set through
 * impostaMessaggi, or else a QtMessageBoxes built on first use; its mostra builds a modal
 * QMessageBox for each call and maps the pressed button to a Risposta.
 */
#include "platform/gui/MessageBoxes.h"

#include <QMessageBox>

namespace pesalibro {
namespace {

MessageBoxes*& installed()
{
    // A function-local static, so it is null before any caller runs and impostaMessaggi can
    // rewrite it through the returned reference; the object it points to is not owned here.
    static MessageBoxes* boxes = nullptr;
    return boxes;
}

} // namespace

Risposta QtMessageBoxes::mostra(QWidget* parent, TipoMessaggio tipo, const QString& testo)
{
    QMessageBox box(parent);
    box.setText(testo);
    box.setWindowTitle(QStringLiteral("Pesalibro"));
    switch (tipo) {
    case TipoMessaggio::Avviso:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TipoMessaggio::Informazione:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TipoMessaggio::Errore:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TipoMessaggio::Conferma:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case TipoMessaggio::Semplice:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    case QMessageBox::Cancel:
        return Risposta::Annulla;
    // Ok, and any other result of exec, becomes Risposta::Ok.
    default:
        return Risposta::Ok;
    }
}

MessageBoxes& messaggi()
{
    static QtMessageBoxes real;
    return installed() ? *installed() : real;
}

void impostaMessaggi(MessageBoxes* boxes)
{
    installed() = boxes;
}

} // namespace pesalibro
