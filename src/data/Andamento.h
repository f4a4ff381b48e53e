#pragma once

#include "data/Scheda.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The trend of a diary at a glance: the sheets placed by their date, the measured weight with its
// moving average, the target weight, the waist and the day's kilocalories. Pure functions over the
// sheets' texts; the window only draws what they return.
namespace andamento {

// What one sheet gives to the charts.
struct Rilevazione
{
    QDate data;
    double peso = 0;
    std::optional<double> obiettivo; // absent when blank, unreadable or 0
    std::optional<double> girovita; // absent when blank, unreadable or 0
    std::optional<double> kcal; // the day's total; absent when blank, unreadable or 0
};

struct Andamento
{
    // The sheets that can be placed, by date; sheets of one date keep their file order.
    QList<Rilevazione> punti;
    // One value per point: the moving average of the weight (see MediaMobile).
    QList<double> mediaMobile;
    // Sheets left out because their date or weight cannot be read, or the weight is 0.
    int esclusi = 0;
};

// The number of days the moving average spans, the point's own day included.
inline constexpr int kGiorniMedia = 7;

// The sheet's contribution, or nothing when its date or weight cannot be read or the weight is 0.
std::optional<Rilevazione> LeggiRilevazione(const TScheda& scheda);

// The moving average of points already in date order: for each point, the mean of the weights of
// every point whose date lies in the kGiorniMedia days ending on that point's date, both ends
// included. Points of the same date therefore share one value, and a gap of a week or more starts
// the average afresh.
QList<double> MediaMobile(const QList<Rilevazione>& punti);

// Orders the placed sheets by date (file order within a date) and works out the moving average.
Andamento CalcolaAndamento(QList<Rilevazione> rilevazioni, int esclusi);
// The same from the sheets of a diary in file order.
Andamento CalcolaAndamento(const QList<TScheda>& schede);

// Fewer points that draw the same at a given width: of points in x order, keeps for each of the
// given number of equal slices of [x0, x1] its first, lowest, highest and last point, in x order.
// Up to four points a slice come back as they are. A chart a few hundred pixels wide thus draws a
// diary of any length at the cost of a short one, and looks the same.
QList<QPointF> Sfoltisci(const QList<QPointF>& punti, double x0, double x1, int colonne);

// The line under the charts that says how many sheets are not in them.
QString NotaEsclusi(int esclusi);

// How the shared date axis is laid out: its ends, the number of equal intervals between its
// ticks, and the label format. Short spans are labelled with whole days at every tick; long ones
// by month, with the ends on the 15th so that every tick falls in the middle of the month it names.
struct AsseDate
{
    QDate inizio;
    QDate fine;
    int intervalli = 1;
    QString formato; // "dd/MM/yyyy" or "MM/yyyy"
};

// The date at which the i-th tick of an axis falls (0 = the start, intervalli = the end).
QDate DataTacca(const AsseDate& asse, int i);

// The axis for dates from primo to ultimo (the same date for a single sheet).
AsseDate PianoAsseDate(const QDate& primo, const QDate& ultimo);

} // namespace andamento
