#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

class QIODevice;

// The spreadsheet file of an exported diary: one line of HTML in the dialect that the Office
// spreadsheet reads as a workbook, in code page 1252, with no line break anywhere.
namespace esportazione {

// Cells of a row: the 23 exported fields, from Paziente to Note.
constexpr int kColonne = 23;

// One exported column: the sheet field it holds, the name of its column in the export grid, its
// heading, its widths in the file and in the grid, and whether the grid lets the user change the
// text before it is written. Every place that shows the exported columns derives them from here.
struct Colonna
{
    int campo;
    const char* nomeGriglia;
    const char* titolo; // nullptr: the field's own caption
    int larghezzaFile;
    int larghezzaGriglia;
    bool modificabile;
};

// The exported columns, in order.
const std::array<Colonna, kColonne>& colonne();
// The heading of column c.
QString titoloColonna(int c);

struct Intestazione
{
    int larghezza;
    QString testo;
};

// The heading row, in column order.
const std::array<Intestazione, kColonne>& intestazioni();

// The name of the file in the program folder.
inline QString nomeFile()
{
    return QStringLiteral("Diario_Pesalibro.xls");
}

// The texts of one row's cells, in column order. A row callback points them at texts that stay
// alive until it is called for the next row (the grid's own cells, for instance); a cell left
// empty writes an empty cell.
using CelleRiga = std::array<QStringView, kColonne>;

// Writes the whole file to out, streaming: the fixed head, the heading row, each row as the
// callback gives it for row 0..righe-1, then the tail. A cell's text goes in trimmed, with &, <
// and > written as entities so that the spreadsheet shows it as the user wrote it. Rows are
// handed to the device in blocks that end at a row's edge. Returns false as soon as the device
// refuses a write; what was written before stays written.
bool ScriviFoglio(QIODevice* out, qsizetype righe, const std::function<void(qsizetype riga, CelleRiga& celle)>& riga);

// The same for rows held as lists of cell texts; a missing cell is empty.
bool ScriviFoglio(QIODevice* out, const QList<QStringList>& righe);

} // namespace esportazione
