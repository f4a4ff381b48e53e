#include "data/Impostazioni.h"

#include "data/Scheda.h"

#include <QLocale>

namespace impostazioni {
namespace {

std::function<QDate()>& orologio()
{
    static std::function<QDate()> clock;
    return clock;
}

QChar& separatoreScelto()
{
    static QChar sep;
    return sep;
}

QChar separatoreDalSistema()
{
    // A regional setting without a numeric short date (the bare C locale writes "d MMM yyyy")
    // has no date separator to speak of: the slash is then the natural one.
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (c.isLetter() || c == QLatin1Char('\''))
            continue;
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            return c;
        break;
    }
    return QLatin1Char('/');
}

} // namespace

void Applica()
{
    if (separatoreScelto().isNull())
        separatoreScelto() = separatoreDalSistema();
}

QChar separatoreData()
{
    Applica();
    return separatoreScelto();
}

QString testoData(const QDate& date)
{
    const QChar sep = separatoreData();
    return QStringLiteral("%1%2%3%2%4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QDate> leggiData(std::string_view testo)
{
    // Read by hand: a long diary's charts read a date per sheet.
    size_t b = 0, e = testo.size();
    while (b < e && static_cast<unsigned char>(testo[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(testo[e - 1]) <= 32)
        --e;
    const std::string_view t = testo.substr(b, e - b);
    size_t i = 0;
    auto numero = [&](size_t minimo, size_t massimo, int& valore) {
        const size_t inizio = i;
        valore = 0;
        while (i < t.size() && i - inizio < massimo && t[i] >= '0' && t[i] <= '9')
            valore = valore * 10 + (t[i++] - '0');
        return i - inizio >= minimo;
    };
    int giorno = 0, mese = 0, anno = 0;
    if (!numero(1, 2, giorno) || i >= t.size())
        return std::nullopt;
    const char sep = t[i++];
    if (sep != '/' && sep != '.' && sep != '-')
        return std::nullopt;
    if (!numero(1, 2, mese) || i >= t.size() || t[i++] != sep || !numero(4, 4, anno) || i != t.size())
        return std::nullopt;
    const QDate data(anno, mese, giorno);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<QDate> leggiData(const QString& testo)
{
    // A date is ASCII through and through; a longer text than any date's blanks allow is not one.
    if (testo.size() > 64)
        return std::nullopt;
    char ascii[64];
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i].unicode() >= 128)
            return std::nullopt;
        ascii[i] = char(testo[i].unicode());
    }
    return leggiData(std::string_view(ascii, size_t(testo.size())));
}

QDate oggi()
{
    const auto& clock = orologio();
    return clock ? clock() : QDate::currentDate();
}

void impostaOrologio(std::function<QDate()> clock)
{
    orologio() = std::move(clock);
}

} // namespace impostazioni
