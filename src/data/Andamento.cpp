#include "data/Andamento.h"

#include "data/Impostazioni.h"
#include "data/Valori.h"

#include <algorithm>
#include <cmath>

namespace andamento {
namespace {

// A number of the sheet that counts only when it can be read and is above zero: a weight, waist or
// kcal of 0 is what an untouched field holds, not a measurement.
std::optional<double> positivo(const QString& testo)
{
    const std::optional<double> v = LeggiNumero(Rifila(testo));
    if (!v || !std::isfinite(*v) || *v <= 0)
        return std::nullopt;
    return v;
}

// At most this many intervals on the date axis, so that its labels never crowd.
constexpr int kMassimoIntervalli = 8;
// Spans up to this many days are labelled by day, longer ones by month.
constexpr int kGiorniEtichettaGiorno = 92;

} // namespace

std::optional<Rilevazione> LeggiRilevazione(const TScheda& scheda)
{
    const std::optional<QDate> data = impostazioni::leggiData(scheda[Data]);
    const std::optional<double> peso = positivo(scheda[Peso]);
    if (!data || !peso)
        return std::nullopt;
    Rilevazione r;
    r.data = *data;
    r.peso = *peso;
    r.obiettivo = positivo(scheda[Obiettivo]);
    r.girovita = positivo(scheda[Girovita]);
    r.kcal = positivo(scheda[TotKcal_G1]);
    return r;
}

QList<double> MediaMobile(const QList<Rilevazione>& punti)
{
    QList<double> media;
    media.reserve(punti.size());
    qsizetype inizio = 0; // the first point inside the window of the current date
    qsizetype i = 0;
    while (i < punti.size()) {
        const QDate giorno = punti.at(i).data;
        qsizetype fine = i; // one past the last point of this date
        while (fine < punti.size() && punti.at(fine).data == giorno)
            ++fine;
        const QDate primoGiorno = giorno.addDays(-(kGiorniMedia - 1));
        while (punti.at(inizio).data < primoGiorno)
            ++inizio;
        // Summed afresh for every date: a window holds a week of sheets, and no rounding error
        // carries over from one date to the next.
        double somma = 0;
        for (qsizetype k = inizio; k < fine; ++k)
            somma += punti.at(k).peso;
        const double valore = somma / double(fine - inizio);
        for (; i < fine; ++i)
            media.append(valore);
    }
    return media;
}

Andamento CalcolaAndamento(QList<Rilevazione> rilevazioni, int esclusi)
{
    std::stable_sort(rilevazioni.begin(), rilevazioni.end(),
        [](const Rilevazione& a, const Rilevazione& b) { return a.data < b.data; });
    Andamento a;
    a.mediaMobile = MediaMobile(rilevazioni);
    a.punti = std::move(rilevazioni);
    a.esclusi = esclusi;
    return a;
}

Andamento CalcolaAndamento(const QList<TScheda>& schede)
{
    QList<Rilevazione> rilevazioni;
    int esclusi = 0;
    for (const TScheda& s : schede) {
        if (std::optional<Rilevazione> r = LeggiRilevazione(s))
            rilevazioni.append(*r);
        else
            ++esclusi;
    }
    return CalcolaAndamento(std::move(rilevazioni), esclusi);
}

QList<QPointF> Sfoltisci(const QList<QPointF>& punti, double x0, double x1, int colonne)
{
    if (colonne < 1 || punti.size() <= qsizetype(colonne) * 4 || !(x1 > x0))
        return punti;
    QList<QPointF> out;
    out.reserve(qsizetype(colonne) * 4);
    auto colonna = [&](double x) { return std::clamp(int((x - x0) / (x1 - x0) * colonne), 0, colonne - 1); };
    qsizetype i = 0;
    while (i < punti.size()) {
        const int c = colonna(punti.at(i).x());
        qsizetype primo = i, basso = i, alto = i, ultimo = i;
        for (++i; i < punti.size() && colonna(punti.at(i).x()) == c; ++i) {
            if (punti.at(i).y() < punti.at(basso).y())
                basso = i;
            if (punti.at(i).y() > punti.at(alto).y())
                alto = i;
            ultimo = i;
        }
        qsizetype scelti[] = { primo, basso, alto, ultimo };
        std::sort(std::begin(scelti), std::end(scelti));
        for (int k = 0; k < 4; ++k)
            if (k == 0 || scelti[k] != scelti[k - 1])
                out.append(punti.at(scelti[k]));
    }
    return out;
}

QString NotaEsclusi(int esclusi)
{
    if (esclusi <= 0)
        return QStringLiteral("Tutte le schede sono nel grafico.");
    if (esclusi == 1)
        return QStringLiteral("1 scheda senza data o peso valido non è nel grafico.");
    return QStringLiteral("%1 schede senza data o peso valido non sono nel grafico.").arg(esclusi);
}

QDate DataTacca(const AsseDate& asse, int i)
{
    // Ticks stand at equal distances from the start's noon, as the chart places them.
    const double giorni = double(asse.inizio.daysTo(asse.fine));
    const double posizione = 0.5 + giorni * double(i) / double(std::max(1, asse.intervalli));
    return asse.inizio.addDays(qint64(std::floor(posizione + 1e-9)));
}

AsseDate PianoAsseDate(const QDate& primo, const QDate& ultimo)
{
    AsseDate asse;
    const qint64 giorni = primo.daysTo(ultimo);
    if (giorni <= kGiorniEtichettaGiorno) {
        // A day of room on either side, at least a week in all, cut into whole days per interval.
        qint64 ampiezza = std::max<qint64>(giorni + 2, 6);
        const qint64 passo = (ampiezza + kMassimoIntervalli - 1) / kMassimoIntervalli;
        ampiezza = (ampiezza + passo - 1) / passo * passo;
        asse.inizio = primo.addDays(-(ampiezza - giorni) / 2);
        asse.fine = asse.inizio.addDays(ampiezza);
        asse.intervalli = int(ampiezza / passo);
        asse.formato = QStringLiteral("dd/MM/yyyy");
        return asse;
    }
    // From the last 15th before the first date to the first 15th after the last, in whole steps
    // of months: calendar months differ by at most three days, so a tick never strays far from
    // the middle of its month.
    const QDate inizio(primo.year(), primo.month(), 15);
    asse.inizio = primo.day() > 15 ? inizio : inizio.addMonths(-1);
    QDate fine(ultimo.year(), ultimo.month(), 15);
    if (ultimo.day() >= 15)
        fine = fine.addMonths(1);
    int mesi = (fine.year() - asse.inizio.year()) * 12 + fine.month() - asse.inizio.month();
    const int passo = (mesi + kMassimoIntervalli - 1) / kMassimoIntervalli;
    mesi = (mesi + passo - 1) / passo * passo;
    asse.fine = asse.inizio.addMonths(mesi);
    asse.intervalli = mesi / passo;
    asse.formato = QStringLiteral("MM/yyyy");
    return asse;
}

} // namespace andamento
