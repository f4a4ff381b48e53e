#pragma once

#include "ui/common/Aperture.h"

#include <QString>
#include <QStringList>

// The help texts the windows put into the help window: a title and paragraphs joined by an
// empty line ("\r\n\r\n").
namespace guida {

inline constexpr char kSeparatore[] = "\r\n\r\n";

QString titolo(ui::Guida guida);
QStringList paragrafi(ui::Guida guida);
QString testo(ui::Guida guida);

} // namespace guida
