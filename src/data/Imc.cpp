#include "data/Imc.h"

#include "data/Scheda.h"
#include "data/Valori.h"
#include "platform/Failure.h"


namespace {

double leggi(const QString& text)
{
    const std::optional<double> v = LeggiNumero(text);
    if (!v)
        throw pesalibro::Failure(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *v;
}

// The index is compared with exact decimal bounds given in tenths (191 for 19.1): index < N/10
// exactly when 10 x index < N, and 10 x index is exact in the 64-bit significand of long double.
bool below(double index, int tenths)
{
    return static_cast<long double>(index) * 10.0L < static_cast<long double>(tenths);
}

} // namespace

QString VerdettoImc(double i, ScalaImc scala)
{
    const bool donna = scala == ScalaImc::Donna;
    if (below(i, 175))
        return donna ? QStringLiteral("SEI ANORESSICA!") : QStringLiteral("SEI ANORESSICO!");
    if (below(i, donna ? 191 : 207))
        return QStringLiteral("SEI SOTTOPESO!");
    if (below(i, donna ? 258 : 264))
        return QStringLiteral("IL TUO PESO E' NELLA NORMA!");
    if (below(i, donna ? 273 : 278))
        return QStringLiteral("SEI LEGGERMENTE SOVRAPPESO!");
    if (below(i, donna ? 323 : 311))
        return QStringLiteral("SEI SOVRAPPESO!");
    if (below(i, 350))
        return donna ? QStringLiteral("SEI OBESA!") : QStringLiteral("SEI OBESO!");
    if (below(i, 400))
        return donna ? QStringLiteral("SEI GRAVEMENTE OBESA!") : QStringLiteral("SEI GRAVEMENTE OBESO!");
    if (below(i, 500))
        return donna ? QStringLiteral("SEI PATOLOGICAMENTE OBESA!") : QStringLiteral("SEI PATOLOGICAMENTE OBESO!");
    if (below(i, 600))
        return donna ? QStringLiteral("SEI SUPER-OBESA!") : QStringLiteral("SEI SUPER-OBESO!");
    return QStringLiteral("LA TUA OBESITA' E' GRAVISSIMA!");
}

RisultatoImc CalcolaImc(const QString& peso, const QString& statura, ScalaImc scala)
{
    RisultatoImc r;
    if (Vuoto(peso)) {
        r.avviso = QStringLiteral("Attenzione: per calcolare l'I.M.C. è necessario indicare il peso in kg.");
        r.campoAvviso = QStringLiteral("txtPeso");
        return r;
    }
    const double w = leggi(peso);
    if (w < 1) {
        r.avviso = QStringLiteral("Attenzione: il peso non può essere uguale a zero.");
        r.campoAvviso = QStringLiteral("txtPeso");
        return r;
    }
    if (Vuoto(statura)) {
        r.avviso = QStringLiteral("Attenzione: per calcolare l'I.M.C. è necessario indicare la statura in cm.");
        r.campoAvviso = QStringLiteral("txtStatura");
        return r;
    }
    const double h = leggi(statura);
    if (h < 1) {
        r.avviso = QStringLiteral("Attenzione: la statura non può essere uguale a zero.");
        r.campoAvviso = QStringLiteral("txtStatura");
        return r;
    }
    const long double m = static_cast<long double>(h) / 100.0L;
    r.valore = static_cast<double>(static_cast<long double>(w) / (m * m));
    r.indice = TestoNumero(Arrotonda(r.valore, 2));
    r.verdetto = VerdettoImc(r.valore, scala);
    return r;
}
