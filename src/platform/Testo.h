#pragma once

#include <QString>
#include <QStringView>

// Text rules shared by every layer: what counts as blank, and case changes that touch only the
// ASCII letters (names, sexes and passwords compare the same whatever the locale).

// Removes the characters of code 32 or less from both ends.
QString Rifila(const QString& text);
QStringView Rifila(QStringView text);
// Whether nothing but characters of code 32 or less is left.
bool Vuoto(const QString& text);

// Only the ASCII letters change case.
QString MaiuscoloAscii(const QString& text);
QString MinuscoloAscii(const QString& text);

// The order of diary names: code unit by code unit with only the letters a-z folded to A-Z;
// names that differ only in case keep a fixed order. Negative, zero or positive.
int ConfrontaNomi(const QString& a, const QString& b);
