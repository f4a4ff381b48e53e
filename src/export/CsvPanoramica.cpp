#include "export/CsvPanoramica.h"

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

// One cell. A text cell (never a number, whose sign is its own) that would be read as a formula
// is kept as text the way spreadsheets know: an apostrophe in front, the cell quoted.
QByteArray cella(const QString& testo, bool eTesto)
{
    const bool formula = eTesto && sembraFormula(testo);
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
