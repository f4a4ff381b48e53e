/*
 * Builds the pieces shared by the login and password-change windows: a blank test on a field's
 * trimmed text, a hidden yellow focus highlight, a masked bold field, and a gradient background
 * block.
 */
#include "ui/password/CampoPassword.h"

#include "data/Scheda.h"
#include "ui/common/Widgets.h"

#include <QLineEdit>

namespace accesso {

bool vuoto(const QLineEdit* field)
{
    return Rifila(field->text()).isEmpty();
}

ui::Rettangolo* evidenziazione(QWidget* parent, const QString& name, QPoint pos, QSize size)
{
    auto* r = new ui::Rettangolo(parent, name, QRect(pos, size), ui::colori::giallo);
    r->impostaBordoGradiente(ui::colori::giallo, Qt::white);
    // Starts hidden; the owning window's event filter shows it on focus-in and hides it on
    // focus-out.
    r->hide();
    return r;
}

QLineEdit* campoPassword(QWidget* parent, const QString& name, QPoint pos, QSize size)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(QRect(pos, size));
    // Password echo mode only masks what is displayed; text() still returns what was typed.
    field->setEchoMode(QLineEdit::Password);
    field->setFont(ui::carattere(QStringLiteral("Verdana"), 14, true));
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; border: 1px solid #87CEEB; "
                                        "padding: 0px 2px; }"));
    return field;
}

ui::Rettangolo* sfondoAccesso(QWidget* parent, const QString& name, QPoint pos, QSize size, const QColor& top)
{
    auto* r = new ui::Rettangolo(parent, name, QRect(pos, size), top, Qt::white);
    r->impostaGradiente(top, Qt::white);
    return r;
}

} // namespace accesso
