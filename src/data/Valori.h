#pragma once

#include "platform/Testo.h"

#include <QString>

#include <array>
#include <optional>

// The entry values of a sheet: number texts with a decimal comma, two-decimal weights,
// the weight difference and the day's kilocalorie total. Pure functions over texts.

// Reads a decimal number written with a comma; no thousands separator, no full stop.
std::optional<double> LeggiNumero(const QString& text);
// The shortest text of up to 15 significant digits, halves rounded away from zero.
QString TestoNumero(double v);
// Rounds to n decimals, halves up, deciding on the exact value of v.
double Arrotonda(double v, int n);
// A number with two decimals and the decimal comma, as weights are written ("62,00", "-0,45").
QString TestoDueDecimali(double v);
// A weight text with exactly two decimals; blank gives "0,00", unreadable gives the fallback.
QString NormalizzaPeso(const QString& text, const QString& fallback);

struct RisultatoDiff
{
    QString peso;
    QString obiettivo;
    QString differenza; // empty when a weight cannot be read
};
RisultatoDiff CalcolaDiff(const QString& peso, const QString& obiettivo);

struct RisultatoKcal
{
    std::array<QString, 5> kcal; // blanks replaced by "0"
    QString totale; // empty when a kcal text cannot be read
};
RisultatoKcal CalcolaTotKcal(const std::array<QString, 5>& kcal);

// A blank text becomes "0"; any other text stays as it is.
QString ZeroSeVuoto(const QString& text);
// Trimmed, with a-z raised to A-Z.
QString MaiuscoloSesso(const QString& text);
