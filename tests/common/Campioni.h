#pragma once

// Sample diaries for the tests and the benchmarks: one builder of sheets that starts from a
// realistic day of a realistic person, so that each user states only the values it relies on, and
// one writer of diary files. It needs the data layer alone, so that a benchmark of the archive
// links no window.

#include "data/Scheda.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

namespace campioni {

// A sheet built field by field. It starts as a day of Rossi Mario with everything the editor
// fills in: the person, the weights, three meals with their kilocalories as the kcal button leaves
// them (a zero for each empty meal, the day's total), an activity, the waist and a note.
class Scheda
{
public:
    Scheda();

    // The field's text, stored as given: not trimmed, so a test can store blanks.
    Scheda& con(int campo, const QString& testo);
    Scheda& senza(std::initializer_list<int> campi);
    // A meal (Colazione_G1 .. Cena_G1): its description and its kilocalories. The day's total is
    // left as it was.
    Scheda& pasto(int pasto, const QString& testo, const QString& kcal);
    // Every meal field empty: descriptions, nutrients, kilocalories and the day's total.
    Scheda& senzaPasti();
    // Day i of a long diary, from 0: its date (months of 28 days from 01/01/1990), weight,
    // difference, waist and note ("Nota del giorno i").
    Scheda& giorno(int i);
    // The date and the weight as the editor writes them: 05/03/2024, 82,50.
    Scheda& data(const QDate& giorno);
    Scheda& peso(double kg);

    operator TScheda() const { return m_scheda; }

private:
    TScheda m_scheda;
};

// The sheet numbered k of a diary.
using Ricetta = std::function<TScheda(int k)>;

// The records of the sheets primo..ultimo, one after another as a diary file holds them.
QByteArray diario(int primo, int ultimo, const Ricetta& ricetta);

enum class Scrittura {
    Semplice,
    // Made durable (fsync) before returning, so that no later fsync, of a benchmarked save for
    // one, has to carry the whole file's dirty pages.
    Durevole,
};

// Writes the sheets primo..ultimo as a diary file, in blocks of records, so that a diary of a
// million sheets is never whole in memory. False when the file cannot be written whole.
bool scriviDiario(
    const QString& path, int primo, int ultimo, const Ricetta& ricetta, Scrittura scrittura = Scrittura::Semplice);
bool scriviDiario(const QString& path, const QList<TScheda>& schede, Scrittura scrittura = Scrittura::Semplice);

// The sheets of a diary's bytes; a part record at the end is left out.
QList<TScheda> schedeDi(const QByteArray& diario);

} // namespace campioni

// The whole of a file, empty when it cannot be read; and a file written whole.
QByteArray contenuto(const QString& path);
bool scriviFile(const QString& path, const QByteArray& bytes);
