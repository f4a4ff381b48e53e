#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

// Program-wide number and date settings, and the clock.
namespace impostazioni {

inline constexpr QChar kSeparatoreDecimale = QLatin1Char(',');
inline constexpr const char* kFormatoDataBreve = "dd/mm/yyyy";

// Applies the program-wide settings (decimal comma, "dd/mm/yyyy"); idempotent.
void Applica();
// The date separator of the platform's regional settings ('/' under Italian settings).
QChar separatoreData();
// Two-digit day, two-digit month, four-digit year, joined by the platform's date separator.
QString testoData(const QDate& date);
// A date written day, month, four-digit year, separated by '/', '-' or '.' (the same one twice),
// blanks around it ignored; nothing when the text is not such a date or names no real day.
std::optional<QDate> leggiData(const QString& testo);
// The same from ASCII bytes, as a record holds them.
std::optional<QDate> leggiData(std::string_view testo);

// Today's date; tests may set the clock.
QDate oggi();
void impostaOrologio(std::function<QDate()> clock); // an empty function restores the system clock

} // namespace impostazioni
