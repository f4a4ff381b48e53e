#include "data/Impostazioni.h"

#include "data/Scheda.h"

#include <QLocale>
#include <QRegularExpression>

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

std::optional<QDate> leggiData(const QString& testo)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(Rifila(testo));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate data(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    if (!data.isValid())
        return std::nullopt;
    return data;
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
