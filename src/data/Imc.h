#pragma once

#include <QString>

// The body-mass index and its verdict by the women's or the men's scale.

enum class ScalaImc { Donna, Uomo };

struct RisultatoImc
{
    // Set when the input is not usable: the warning and the field to focus ("txtPeso", "txtStatura").
    QString avviso;
    QString campoAvviso;
    QString indice;  // TestoNumero of the index rounded to two decimals
    QString verdetto;
    double valore = 0; // the unrounded index
};

// Throws pesalibro::Failure "'<text>' is not a valid floating point value" for a weight or height
// text that is not a number (only pasted text can be one).
RisultatoImc CalcolaImc(const QString& peso, const QString& statura, ScalaImc scala);
// The verdict of the scale for the unrounded index.
QString VerdettoImc(double indice, ScalaImc scala);
