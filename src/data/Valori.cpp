/*
 * Parses and formats the comma-decimal numbers of a sheet. LeggiNumero turns a text into a double
 * through std::from_chars, TestoNumero writes a double back with at most 15 significant digits,
 * and Arrotonda rounds to n decimals. NormalizzaPeso chains all three into a two-decimal weight.
 * CalcolaDiff and CalcolaTotKcal turn blank inputs into zero first and leave their result empty
 * when an input cannot be read.
 */
#include "data/Valori.h"

#include "data/Scheda.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Accepts spaces, an optional sign, digits with at most one comma, an optional exponent, then
// spaces and nothing else. At least one digit or the comma must be there, so "," reads as 0 while
// "+" and "" fail.
std::optional<double> LeggiNumero(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    std::string num;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            num += '-';
        ++i;
    }
    std::string intPart, fracPart;
    bool taken = false;
    while (i < n && isDigit(text[i])) {
        intPart += char(text[i].unicode());
        ++i;
        taken = true;
    }
    if (i < n && text[i] == QLatin1Char(',')) {
        taken = true;
        ++i;
        while (i < n && isDigit(text[i])) {
            fracPart += char(text[i].unicode());
            ++i;
        }
    }
    if (!taken)
        return std::nullopt;
    long exponent = 0;
    // An "e" without digits counts as exponent 0, so "5e" reads as 5.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negative = text[i] == QLatin1Char('-');
            ++i;
        }
        // Stopping at 500 keeps the long from overflowing. Any digits left unread then fail the
        // check that the whole text was consumed.
        while (i < n && isDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i].unicode() - '0');
            ++i;
        }
        if (negative)
            exponent = -exponent;
    }
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    // Only the space character is skipped, so a trailing tab or any other character makes the text
    // unreadable.
    if (i != n)
        return std::nullopt;

    // Significant digits and the decimal exponent of the first one, to tell overflow from underflow.
    std::string digits = intPart + fracPart;
    const size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return num.empty() ? 0.0 : -0.0;
    // For " -12,5e1", intPart is "12", fracPart "5" and exponent 1, so magnitude is 2 - 0 + 1 = 3
    // and num becomes "-125e0", which gives -125. For "0,005", firstNonZero is 3 and magnitude is
    // 1 - 3 = -2.
    const long magnitude = long(intPart.size()) - long(firstNonZero) + exponent;
    if (magnitude > 400)
        return std::nullopt;
    if (magnitude < -400)
        return num.empty() ? 0.0 : -0.0;
    num += digits.empty() ? std::string("0") : digits;
    num += 'e';
    num += std::to_string(exponent - long(fracPart.size()));
    double value = 0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), value);
    // from_chars reports both underflow and overflow as out of range. The sign of magnitude tells
    // them apart: underflow gives a zero with the text's sign, and overflow gives nothing.
    if (res.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? std::nullopt : std::optional<double>(num[0] == '-' ? -0.0 : 0.0);
    if (res.ec != std::errc() || std::isinf(value))
        return std::nullopt;
    return value;
}

// NaN prints as "0", like zero. For 0.1 the first 15 digits reduce to "1", e10 is -1 and E is 0,
// so the text is "0,1". E outside -3..15 switches to exponent form: 0.0001 gives "0,0001", while
// 0.00001 has E -4 and gives "1E-5".
QString TestoNumero(double v)
{
    if (v == 0 || std::isnan(v))
        return QStringLiteral("0");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The exact decimal expansion of the double, then rounding by hand: halves go away from zero.
    char buf[800];
    std::snprintf(buf, sizeof buf, "%.760e", std::fabs(v));
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mant += *p;
    int e10 = std::atoi(p + 1); // |v| = d.ddd x 10^e10
    std::string d = mant.substr(0, 15);
    const bool roundUp = mant.size() > 15 && mant[15] >= '5';
    if (roundUp) {
        int k = 14;
        while (k >= 0 && d[size_t(k)] == '9') {
            d[size_t(k)] = '0';
            --k;
        }
        // A carry through all fifteen digits turns d into "1" followed by zeros and raises the
        // exponent by one.
        if (k < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++e10;
        } else {
            ++d[size_t(k)];
        }
    }
    while (d.size() > 1 && d.back() == '0')
        d.pop_back();
    const int E = e10 + 1; // |v| = 0.d1d2... x 10^E
    QString out;
    if (v < 0)
        out += QLatin1Char('-');
    if (E >= -3 && E <= 15) {
        if (E > 0) {
            for (int k = 0; k < E; ++k)
                out += QLatin1Char(size_t(k) < d.size() ? d[size_t(k)] : '0');
            if (d.size() > size_t(E)) {
                out += QLatin1Char(',');
                out += QString::fromLatin1(d.substr(size_t(E)));
            }
        } else {
            out += QStringLiteral("0,");
            out += QString(-E, QLatin1Char('0'));
            out += QString::fromLatin1(d);
        }
    } else {
        out += QLatin1Char(d[0]);
        if (d.size() > 1) {
            out += QLatin1Char(',');
            out += QString::fromLatin1(d.substr(1));
        }
        out += QLatin1Char('E');
        out += QString::number(E - 1);
    }
    return out;
}

// Arrotonda scales and rounds in long double: the scaled value and the added half must be exact,
// which needs a significand of at least 64 bits. A platform whose long double is a plain double
// would round some values to the wrong cent without a word, so such a build stops here.
static_assert(std::numeric_limits<long double>::digits >= 64,
    "Arrotonda needs a long double with a significand of at least 64 bits");

// Because the decision is made on the stored value, 2.675 (held as 2.67499999999999982…) gives k
// 267 and the result 2.67. Halves go toward plus infinity, unlike in TestoNumero: -0.125 becomes
// -12.5 + 0.5 = -12, so the result is -0.12.
double Arrotonda(double v, int n)
{
    const long double p = std::pow(10.0L, n);
    // From 2^52 on every double is a whole number, so there is nothing left to round.
    if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0) // 2^52: already whole
        return v;
    // v * p and the half are exact in the 64-bit significand of long double.
    const long double k = std::floor(static_cast<long double>(v) * p + 0.5L);
    // Beyond about 9.2e18, k no longer fits a long long, so the quotient is taken directly.
    if (std::fabs(k) >= 9.2e18L)
        return double(k / p);
    // The double nearest k / p, through a correctly rounded decimal conversion.
    const std::string s = std::to_string(static_cast<long long>(k)) + "e-" + std::to_string(n);
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    return r;
}

QString TestoDueDecimali(double v)
{
    // The 'f' format uses a full stop, which is swapped for the comma.
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "62" becomes "62" and then "62,00"; "0,5" gets one more zero and becomes "0,50"; "1,005" is
// first rounded by Arrotonda.
QString NormalizzaPeso(const QString& text, const QString& fallback)
{
    if (Vuoto(text))
        return QStringLiteral("0,00");
    const std::optional<double> v = LeggiNumero(text);
    if (!v)
        return fallback;
    QString t = TestoNumero(Arrotonda(*v, 2));
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma < 0)
        t += QStringLiteral(",00");
    else if (comma == t.size() - 2)
        t += QLatin1Char('0');
    return t;
}

RisultatoDiff CalcolaDiff(const QString& peso, const QString& obiettivo)
{
    // Blank inputs come back as "0,00" in the result too, so the caller can show what was
    // computed.
    RisultatoDiff r { Vuoto(peso) ? QStringLiteral("0,00") : peso,
        Vuoto(obiettivo) ? QStringLiteral("0,00") : obiettivo, QString() };
    const std::optional<double> p = LeggiNumero(r.peso);
    if (!p)
        return r;
    const std::optional<double> o = LeggiNumero(r.obiettivo);
    if (!o)
        return r;
    // Normalizing is needed because 70,1 - 65 gives 5.09999999999999431…, which TestoNumero writes
    // as "5,09999999999999"; NormalizzaPeso rounds it to "5,10". A difference that overflows, such
    // as 1e308 - (-1e308), prints "INF", which does not read back, so differenza stays empty.
    const double d = *p - *o;
    r.differenza = NormalizzaPeso(TestoNumero(d), QString());
    return r;
}

RisultatoKcal CalcolaTotKcal(const std::array<QString, 5>& kcal)
{
    // The blanks already turned into "0" are returned even when the total fails.
    RisultatoKcal r { kcal, QString() };
    for (QString& k : r.kcal)
        if (Vuoto(k))
            k = QStringLiteral("0");
    // The sum is kept in long double and narrowed only at the end, where a sum too large for a
    // double leaves totale empty.
    long double sum = 0;
    for (const QString& k : r.kcal) {
        const std::optional<double> v = LeggiNumero(k);
        if (!v)
            return r;
        sum += *v;
    }
    // A sum beyond the largest number cannot be computed either.
    const double totale = static_cast<double>(sum);
    if (std::isfinite(totale))
        r.totale = TestoNumero(totale);
    return r;
}

QString ZeroSeVuoto(const QString& text)
{
    return Vuoto(text) ? QStringLiteral("0") : text;
}

QString MaiuscoloSesso(const QString& text)
{
    return MaiuscoloAscii(Rifila(text));
}
