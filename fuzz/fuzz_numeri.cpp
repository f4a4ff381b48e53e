// LeggiNumero, NormalizzaPeso, CalcolaDiff and CalcolaImc on any text.
#include "FuzzCheck.h"
#include "data/Imc.h"
#include "data/Scheda.h"
#include "data/Valori.h"
#include "platform/Failure.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace {

bool twoDecimals(const QString& t)
{
    // An optional minus, digits, a comma and exactly two digits, e.g. "-12,50".
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+,[0-9][0-9]$"));
    return re.match(t).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input splits in two: a gets the first half (the shorter one when size is odd) and b the
    // rest.
    const qsizetype half = qsizetype(size / 2);
    const QString a = QString::fromLatin1(reinterpret_cast<const char*>(data), half);
    const QString b = QString::fromLatin1(reinterpret_cast<const char*>(data) + half, qsizetype(size) - half);

    const std::optional<double> v = LeggiNumero(a);
    if (v) {
        FUZZ_CHECK(std::isfinite(*v));
        // What TestoNumero writes reads back as a number within 15 significant digits.
        const std::optional<double> back = LeggiNumero(TestoNumero(*v));
        FUZZ_CHECK(back.has_value());
        // The tolerance is relative, 1e-14 of |v|; zero is tested for exact equality.
        FUZZ_CHECK(*v == 0 ? *back == 0 : std::fabs(*back - *v) <= std::fabs(*v) * 1e-14);
    }

    // Two decimals for every value a weight field can hold, otherwise the fallback.
    const QString n = NormalizzaPeso(a, QStringLiteral("FALLBACK"));
    // Text that is neither a number nor empty for Vuoto must give the fallback; otherwise two
    // decimals are required only below 1e14 in magnitude.
    if (!v && !Vuoto(a))
        FUZZ_CHECK(n == QStringLiteral("FALLBACK"));
    else if (!v || std::fabs(*v) < 1e14)
        FUZZ_CHECK(twoDecimals(n));

    const RisultatoDiff d = CalcolaDiff(a, b);
    if (!d.differenza.isEmpty()) {
        const std::optional<double> p = LeggiNumero(d.peso), o = LeggiNumero(d.obiettivo);
        FUZZ_CHECK(p && o);
        // The two-decimal shape is checked only when both weight and goal are under 1e13 in
        // magnitude.
        if (std::fabs(*p) < 1e13 && std::fabs(*o) < 1e13)
            FUZZ_CHECK(twoDecimals(d.differenza));
    }

    try {
        const RisultatoImc r = CalcolaImc(a, b, ScalaImc::Donna);
        // Exactly one of avviso and verdetto must be set.
        FUZZ_CHECK(r.avviso.isEmpty() != r.verdetto.isEmpty());
    } catch (const pesalibro::Failure& f) {
        FUZZ_CHECK(f.text().endsWith(QStringLiteral("is not a valid floating point value")));
    }
    return 0;
}
