/*
 * Trimming and ASCII-only case helpers: Vuoto builds on the view overload of Rifila, and
 * ConfrontaNomi on MaiuscoloAscii.
 */
#include "platform/Testo.h"

QStringView Rifila(QStringView text)
{
    // For " ab\t" the loops stop at b = 1 and e = 3, giving "ab".
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString Rifila(const QString& text)
{
    const QStringView v = Rifila(QStringView(text));
    // Nothing was trimmed, so the original is returned, sharing its data instead of copying it.
    if (v.size() == text.size())
        return text;
    return v.toString();
}

bool Vuoto(const QString& text)
{
    return Rifila(QStringView(text)).isEmpty();
}

QString MaiuscoloAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString MinuscoloAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

int ConfrontaNomi(const QString& a, const QString& b)
{
    const QString fa = MaiuscoloAscii(a), fb = MaiuscoloAscii(b);
    if (fa != fb)
        return fa < fb ? -1 : 1;
    // Equal when folded: plain code-unit order decides, so ConfrontaNomi("abc", "ABC") is 1, since
    // 'A' is 65 and 'a' is 97.
    return a < b ? -1 : (b < a ? 1 : 0);
}
