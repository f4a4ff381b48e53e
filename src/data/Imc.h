#pragma once

#include <QList>
#include <QString>

#include <optional>

// The body-mass index and its verdict by the women's or the men's scale.

enum class ScalaImc { Donna, Uomo };

struct RisultatoImc
{
    // Set when the input is not usable: the warning and the field to focus ("txtPeso", "txtStatura").
    QString avviso;
    QString campoAvviso;
    QString indice; // TestoNumero of the index rounded to two decimals
    QString verdetto;
    double valore = 0; // the unrounded index
};

// Throws pesalibro::Failure "'<text>' is not a valid floating point value" for a weight or height
// text that is not a number (only pasted text can be one).
RisultatoImc CalcolaImc(const QString& peso, const QString& statura, ScalaImc scala);
// The unrounded index of a weight in kg and a height in cm, worked out in extended precision: the
// calculator's and every other index the program shows.
double IndiceImc(double peso, double statura);
// The verdict of the scale for the unrounded index.
QString VerdettoImc(double indice, ScalaImc scala);

// One verdict of a scale and the indices it covers: from da (included) to a (excluded), both in
// tenths of a point so that the bounds are exact; the first band starts at 0 and the last one
// has no upper bound (a = -1).
struct FasciaImc
{
    int da;
    int a;
    QString verdetto;
};
// The scale's verdicts from the lowest index up: the table the verdict is read from.
QList<FasciaImc> FasceImc(ScalaImc scala);
// The scale for a sheet's sex letter ("F" or "M", either case, blanks around ignored), or nothing.
std::optional<ScalaImc> ScalaDaSesso(const QString& sesso);
