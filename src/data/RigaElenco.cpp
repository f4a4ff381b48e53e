/*
 * Builds the one-line list view of a sheet: fixed labels, fixed-width columns for date, weight,
 * goal, difference, kcal total and waist, then the trimmed note at full length.
 */
#include "data/RigaElenco.h"

namespace {

// Pads or cuts the trimmed text to exactly width characters so the columns line up: "62,5" in
// width 10 becomes "62,5" plus six spaces, and a 12-character text keeps its first 10.
void appendColumn(QString& line, const QString& text, int width)
{
    const QStringView t = Rifila(QStringView(text));
    if (t.size() >= width) {
        line += t.left(width);
    } else {
        line += t;
        line += QString(width - t.size(), QLatin1Char(' '));
    }
}

} // namespace

QString RigaElenco(const TScheda& s)
{
    QString line;
    // The labels come to 72 characters and the columns to 5 × 10 + 3, which makes 125; only the
    // note has no fixed length.
    line.reserve(125 + s[Note].size());
    line += QLatin1StringView("Data: ");
    appendColumn(line, s[Data], 10);
    line += QLatin1StringView("  Peso: kg ");
    appendColumn(line, s[Peso], 10);
    line += QLatin1StringView("  Meta: kg ");
    appendColumn(line, s[Obiettivo], 10);
    line += QLatin1StringView("  Resto: kg ");
    appendColumn(line, s[Differenza], 10);
    line += QLatin1StringView("  Tot. kcal: ");
    appendColumn(line, s[TotKcal_G1], 10);
    line += QLatin1StringView("  Vita: cm ");
    appendColumn(line, s[Girovita], 3);
    line += QLatin1StringView("  Note: ");
    line += Rifila(QStringView(s[Note]));
    return line;
}
