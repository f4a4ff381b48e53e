#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace report {
class Report;
}

namespace ui {

// Prints the rows of a record list through the list report: the diary's name as title, every
// row as one line, then the print dialog. What the print dialog answers is not looked at.
void stampaElenco(QWidget* parent, report::Report& repRiepilogo, const QString& nomeDiario, const QStringList& righe);

} // namespace ui
