#pragma once

#include "data/Archivio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// All the diaries of the program folder at a glance: one row per diary, worked out from its first
// and last records and the few others a column needs, never by decoding every sheet.
namespace panoramica {

struct Riga
{
    QString nome; // the diary's name: its file name without ".dia"
    bool leggibile = true; // false: the file could not be read, only the name is known
    qint64 schede = 0; // complete records
    std::optional<QDate> primaData; // of the first record
    std::optional<QDate> ultimaData; // of the last record
    std::optional<double> ultimoPeso; // of the last record, when readable and above 0
    std::optional<double> obiettivo; // of the last record, when readable and above 0
    std::optional<double> differenza; // ultimoPeso - obiettivo
    std::optional<double> variazione30; // see kGiorniVariazione
    std::optional<double> imc; // of the last record, with a height within 100..250 cm
    std::optional<qint64> giorniDallUltima; // from ultimaData to today
};

// The change over the last days: the last record's weight less the weight of the nearest record
// before it, in file order, dated at least this many days before the last record's date. A diary
// with no such weighing, one younger than the days, takes the earliest weighing within them that
// is dated before the last record's date. Sheets whose date or weight cannot be read are passed
// over; with no other weighing than on the last record's date there is no change.
inline constexpr int kGiorniVariazione = 30;

// The row of one diary file. Opens only an existing regular file, for reading alone, and reads it
// under the archive's shared lock, so never while another program writes it: a diary held longer
// than attesaMs (at most kAttesaBloccoMs), like any failure, leaves the row with its name and
// leggibile false.
Riga LeggiRiga(const QString& percorso, const QDate& oggi, int attesaMs = kAttesaBloccoMs);

// The columns of the table, in order.
enum Colonna : int {
    ColDiario,
    ColSchede,
    ColPrima,
    ColUltima,
    ColPeso,
    ColObiettivo,
    ColDifferenza,
    ColVariazione,
    ColImc,
    ColGiorni,
};
inline constexpr int kNumeroColonne = 10;

// The column's heading.
QString Intestazione(int colonna);
// The cell as shown: weights and indices with two decimals and the decimal comma, the change
// with its sign, dates dd/MM/yyyy; empty when the value is not known; "illeggibile" in the first
// value column of an unreadable diary.
QString Testo(const Riga& riga, int colonna);
// Orders two rows by a column: names as the open-diary window orders them, numbers as numbers,
// dates as dates; rows without the value come after those with it, whatever the direction.
// Negative, zero or positive.
int Confronta(const Riga& a, const Riga& b, int colonna);
// Whether a row's name contains the filter text, ASCII letters in either case.
bool Passa(const Riga& riga, const QString& filtro);

} // namespace panoramica
