#pragma once

#include "data/Panoramica.h"

#include <QList>

class QIODevice;

// The diaries' overview as a CSV file for a spreadsheet: UTF-8 with a byte order mark, cells
// separated by semicolons and numbers with the decimal comma (as an Italian spreadsheet reads
// them), lines ended by CR LF, and a cell quoted, its quotes doubled, when it holds a semicolon,
// a quote, a CR or a LF (RFC 4180). A diary's name beginning with = + - @, a tab or a CR, or one a
// spreadsheet would take for a number, a date, a time or a truth value ("007", "1/2", "VERO"),
// gets an apostrophe in front, inside quotes, so that the spreadsheet keeps it as text, never runs
// it as a formula nor changes it into a value; numbers are written as they are. The headings
// first, then the rows in the order given, with the texts the window shows.
namespace panoramica {

QByteArray Csv(const QList<Riga>& righe);
// Writes Csv(righe) to the device; false when the device refuses any of it.
bool ScriviCsv(QIODevice& device, const QList<Riga>& righe);

} // namespace panoramica
