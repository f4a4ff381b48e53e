#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {
class Rettangolo;
}

// Pieces the login and the password-change windows share.
namespace accesso {

// A field counts as blank when nothing but characters of code 32 or below is in it.
bool vuoto(const QLineEdit* field);

// The yellow highlight drawn behind a password field while it has the focus; hidden otherwise.
ui::Rettangolo* evidenziazione(QWidget* parent, const QString& name, QPoint pos, QSize size);

// A masked password field in "Verdana" 14 bold, without a frame of its own.
QLineEdit* campoPassword(QWidget* parent, const QString& name, QPoint pos, QSize size);

// The white-bordered steel-blue-to-white block behind the controls.
ui::Rettangolo* sfondoAccesso(QWidget* parent, const QString& name, QPoint pos, QSize size, const QColor& top);

} // namespace accesso
