/*
 * Computes the body-mass index from weight and height texts and turns it into a verdict from a
 * band table. CalcolaImc checks weight then height, returning the first warning with the field to
 * focus; otherwise IndiceImc divides the weight by the squared height in metres in long double.
 * VerdettoImc walks FasceImc's bands from the lowest up.
 */
#include "data/Imc.h"

#include "data/Scheda.h"
#include "data/Valori.h"
#include "platform/Failure.h"

namespace {

// Throws pesalibro::Failure when LeggiNumero gives nothing.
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

QList<FasciaImc> FasceImc(ScalaImc scala)
{
    const bool donna = scala == ScalaImc::Donna;
    // Picks the women's or the men's wording of a verdict.
    auto s = [donna](const char* f, const char* m) { return QString::fromUtf8(donna ? f : m); };
    return {
        { 0, 175, s("SEI ANORESSICA!", "SEI ANORESSICO!") },
        { 175, donna ? 191 : 207, QStringLiteral("SEI SOTTOPESO!") },
        { donna ? 191 : 207, donna ? 258 : 264, QStringLiteral("IL TUO PESO E' NELLA NORMA!") },
        { donna ? 258 : 264, donna ? 273 : 278, QStringLiteral("SEI LEGGERMENTE SOVRAPPESO!") },
        { donna ? 273 : 278, donna ? 323 : 311, QStringLiteral("SEI SOVRAPPESO!") },
        { donna ? 323 : 311, 350, s("SEI OBESA!", "SEI OBESO!") },
        { 350, 400, s("SEI GRAVEMENTE OBESA!", "SEI GRAVEMENTE OBESO!") },
        { 400, 500, s("SEI PATOLOGICAMENTE OBESA!", "SEI PATOLOGICAMENTE OBESO!") },
        { 500, 600, s("SEI SUPER-OBESA!", "SEI SUPER-OBESO!") },
        { 600, -1, QStringLiteral("LA TUA OBESITA' E' GRAVISSIMA!") },
    };
}

QString VerdettoImc(double i, ScalaImc scala)
{
    const QList<FasciaImc> fasce = FasceImc(scala);
    // The first band whose exclusive upper bound exceeds the index wins, so an index exactly on a
    // bound falls into the next band. For example, a man with index 25.0 is not below 175 or 207
    // tenths but is below 264, so he is in the normal band. The open last band (a = -1) is skipped
    // here and reached through fasce.last().
    for (const FasciaImc& f : fasce)
        if (f.a >= 0 && below(i, f.a))
            return f.verdetto;
    return fasce.last().verdetto;
}

std::optional<ScalaImc> ScalaDaSesso(const QString& sesso)
{
    const QStringView s = Rifila(QStringView(sesso));
    // Only a single letter after trimming counts: an empty text or "FM" gives nothing.
    if (s.size() != 1)
        return std::nullopt;
    if (s[0] == QLatin1Char('F') || s[0] == QLatin1Char('f'))
        return ScalaImc::Donna;
    if (s[0] == QLatin1Char('M') || s[0] == QLatin1Char('m'))
        return ScalaImc::Uomo;
    return std::nullopt;
}

double IndiceImc(double peso, double statura)
{
    // Centimetres to metres: 70 kg at 170 cm gives 70 / 2.89, about 24.22.
    const long double m = static_cast<long double>(statura) / 100.0L;
    return static_cast<double>(static_cast<long double>(peso) / (m * m));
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
    // Any weight below 1, such as 0.5, gets the "zero" warning.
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
    r.valore = IndiceImc(w, h);
    // The shown index is rounded but the verdict uses the exact value. On the women's scale,
    // 25.799 rounds to 25.80 yet is still below 258 tenths, so it is judged normal.
    r.indice = TestoNumero(Arrotonda(r.valore, 2));
    r.verdetto = VerdettoImc(r.valore, scala);
    return r;
}
