#include "export/CsvPanoramica.h"

#include "platform/Testo.h"

#include <QIODevice>

namespace panoramica {
namespace {

// A text a spreadsheet would read as a formula: it begins with = + - @, a tab or a CR.
bool sembraFormula(const QString& testo)
{
    if (testo.isEmpty())
        return false;
    const QChar c = testo.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// A text a spreadsheet would read as a value instead: a number ("007" shown as 7, "1.000" as
// 1000), a date ("1/2", "marzo 2025"), a time, a percentage, a truth value ("VERO"). Any text with
// a digit whose only words are month names counts, whether or not a given spreadsheet reads it so:
// the guard costs an apostrophe, a miss changes the name.
bool sembraValore(const QString& testo)
{
    static const QStringList parole
        = { "GENNAIO", "FEBBRAIO", "MARZO", "APRILE", "MAGGIO", "GIUGNO", "LUGLIO", "AGOSTO", "SETTEMBRE", "OTTOBRE",
              "NOVEMBRE", "DICEMBRE", "GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV",
              "DIC", "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
              "NOVEMBER", "DECEMBER", "JAN", "JUN", "JUL", "AUG", "SEP", "OCT", "DEC", "E", "AM", "PM" };
    const QString t = MaiuscoloAscii(Rifila(testo));
    if (t == u"VERO" || t == u"FALSO" || t == u"TRUE" || t == u"FALSE")
        return true;
    bool cifra = false;
    for (qsizetype i = 0; i < t.size();) {
        if (!t.at(i).isLetter()) {
            cifra = cifra || (t.at(i) >= u'0' && t.at(i) <= u'9');
            ++i;
            continue;
        }
        qsizetype fine = i;
        while (fine < t.size() && t.at(fine).isLetter())
            ++fine;
        if (!parole.contains(t.mid(i, fine - i)))
            return false;
        i = fine;
    }
    return cifra;
}

// One cell. A text cell (never a number, whose sign is its own) that would be read as a formula
// or as a value is kept as text the way spreadsheets know: an apostrophe in front, the cell
// quoted.
QByteArray cella(const QString& testo, bool eTesto)
{
    const bool formula = eTesto && (sembraFormula(testo) || sembraValore(testo));
    QByteArray b = formula ? "'" + testo.toUtf8() : testo.toUtf8();
    if (formula || b.contains(';') || b.contains('"') || b.contains('\r') || b.contains('\n')) {
        b.replace("\"", "\"\"");
        b = '"' + b + '"';
    }
    return b;
}

QByteArray riga(const QStringList& celle, bool intestazioni = false)
{
    QByteArray b;
    for (qsizetype i = 0; i < celle.size(); ++i) {
        if (i > 0)
            b += ';';
        b += cella(celle.at(i), intestazioni || i == ColDiario);
    }
    return b + "\r\n";
}

} // namespace

QByteArray Csv(const QList<Riga>& righe)
{
    QByteArray out("\xEF\xBB\xBF");
    QStringList celle;
    for (int c = 0; c < kNumeroColonne; ++c)
        celle << Intestazione(c);
    out += riga(celle, true);
    for (const Riga& r : righe) {
        celle.clear();
        for (int c = 0; c < kNumeroColonne; ++c)
            celle << Testo(r, c);
        out += riga(celle);
    }
    return out;
}

bool ScriviCsv(QIODevice& device, const QList<Riga>& righe)
{
    const QByteArray dati = Csv(righe);
    return device.write(dati) == dati.size();
}

} // namespace panoramica
