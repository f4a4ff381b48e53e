#pragma once

#include "data/Archivio.h"
#include "data/Imc.h"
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
    // One value per point: the smoothed trend of the weight on that point's date (see Tendenza).
    QList<double> tendenza;
    // Sheets left out because their date or weight cannot be read, or the weight is 0.
    int esclusi = 0;
    // The person's height and scale for the index bands: from the last sheet, in file order, whose
    // height can be read and lies within kStaturaMinima..kStaturaMassima cm, and the last sheet
    // whose sex letter can be read.
    std::optional<double> statura;
    std::optional<ScalaImc> scala;
};

// Heights outside these bounds (cm) are taken for typing errors and give no index bands.
inline constexpr double kStaturaMinima = 100;
inline constexpr double kStaturaMassima = 250;
// The height of a sheet when it can be read and lies within the bounds above.
std::optional<double> LeggiStatura(const QString& testo);
// The same straight from a record of kDimensioneScheda bytes.
std::optional<double> LeggiStatura(const char* record);

// A number of a record's field (weight, target, waist, kcal, height) when it can be read and is
// above zero: 0 is what an untouched field holds, not a measurement.
std::optional<double> NumeroPositivo(const char* record, int campo);

// The number of days the moving average spans, the point's own day included.
inline constexpr int kGiorniMedia = 7;

// The sheet's contribution, or nothing when its date or weight cannot be read or the weight is 0.
std::optional<Rilevazione> LeggiRilevazione(const TScheda& scheda);
// The same straight from a record of kDimensioneScheda bytes, reading only the fields it needs.
std::optional<Rilevazione> LeggiRilevazione(const char* record);

// The fields LeggiRilevazione and Raccolta::aggiungi read of a record: a record with only these in
// place is gathered the same as the whole one.
inline constexpr Campo kCampiRaccolta[] = { Sesso, Statura, Peso, Data, Obiettivo, TotKcal_G1, Girovita };

// Gathers a diary's sheets, in file order, into the trend: the placed ones, the sheets left out,
// the height and the sex. CalcolaAndamento(const QList<TScheda>&) uses one too.

class Raccolta
{
public:
    void aggiungi(const TScheda& scheda);
    void aggiungi(const char* record);
    // Adds what another collector gathered of the sheets that follow this one's; it is left empty.
    void accoda(Raccolta&& dopo);
    // Hands the gathered sheets over to CalcolaAndamento; the collector is left empty.
    Andamento calcola();

private:
    QList<Rilevazione> m_rilevazioni;
    int m_esclusi = 0;
    std::optional<double> m_statura;
    std::optional<ScalaImc> m_scala;
};

// Gathers the first n records of an open diary, in file order, reading only the fields the trend
// needs: a long diary on two threads, each taking half. The shared lock must be held (NumeroSchede
// takes it). When fewer records are there than n, because another program shortened the file,
// those that are there are gathered and ArchivioError is thrown.
void RaccogliSchede(FileSchede& file, qint64 n, Raccolta& raccolta);

// The moving average of points already in date order: for each point, the mean of the weights of
// every point whose date lies in the kGiorniMedia days ending on that point's date, both ends
// included. Points of the same date therefore share one value, and a gap of a week or more starts
// the average afresh.
QList<double> MediaMobile(const QList<Rilevazione>& punti);

// The share of the difference between a day's weight and the trend of the day before that the
// trend takes on that day.
inline constexpr double kLisciatura = 0.10;

// The exponentially smoothed trend of points already in date order: it starts at the first day's
// weight, and each later day with weighings moves it by kLisciatura of the difference between
// that day's weight (the mean of the day's weighings) and the trend so far. A day without a
// weighing leaves it as it was. Points of one date share one value.
QList<double> Tendenza(const QList<Rilevazione>& punti);

// Orders the placed sheets by date (file order within a date) and works out the moving average.
Andamento CalcolaAndamento(QList<Rilevazione> rilevazioni, int esclusi);
// The same from the sheets of a diary in file order.
Andamento CalcolaAndamento(const QList<TScheda>& schede);

// Where the weight is heading: the trend's rate over the last weeks and when, at that rate, the
// trend reaches the target weight.
struct Previsione
{
    enum class Esito {
        SenzaObiettivo, // no target weight in the diary
        Raggiunto, // the trend has reached or passed the target
        DatiInsufficienti, // too few weighings of late for a rate
        Data, // the target is reached on arrivo
        OltreDueAnni, // the target would be reached more than two years after the last weighing
        Allontana, // the trend moves away from the target
        TroppoLento, // the trend moves by less than kRitmoMinimo a week
    };
    Esito esito = Esito::SenzaObiettivo;
    std::optional<double> ritmo; // kg a week, negative when the weight falls
    std::optional<double> obiettivo; // the last target weight of the diary
    QDate ultimo; // the date of the last weighing
    double ultimaTendenza = 0; // the trend on that date
    QDate arrivo; // when esito is Data
};

// The days whose trend gives the rate, the last weighing's day included.
inline constexpr int kGiorniRitmo = 28;
// Within them, at least this many days with a weighing, the first and the last of them at least
// kGiorniCopertiMinimi days apart, both included.
inline constexpr int kPesateMinime = 4;
inline constexpr int kGiorniCopertiMinimi = 14;
// Slower than this (kg a week) the target gets no date.
inline constexpr double kRitmoMinimo = 0.05;
// Closer than this (kg) the target counts as reached.
inline constexpr double kScartoRaggiunto = 0.005;

// The least-squares slope, in kg a week, of the daily trend over the last kGiorniRitmo days (days
// without a weighing carry the trend over), from the first weighing within them on; nothing when
// the weighings within them are too few or cover too short a span.
std::optional<double> Ritmo(const QList<Rilevazione>& punti, const QList<double>& tendenza);
// The rate and the projection of a trend worked out by CalcolaAndamento.
Previsione CalcolaPrevisione(const Andamento& andamento);
// "Ultime 4 settimane: -0,45 kg a settimana", or that there are not enough data yet.
QString TestoRitmo(const Previsione& p);
// The sentence about the target: its date, or why there is none; empty without a target.
QString TestoPrevisione(const Previsione& p);

// A weight band of the index scale for a height: the weights from da to a (kg; a absent for the
// open top band) and the calculator's verdict for them.
struct FasciaPeso
{
    double da;
    std::optional<double> a;
    QString verdetto;
};
// The calculator's bands turned into weights for a height in cm.
QList<FasciaPeso> FascePeso(double statura, ScalaImc scala);

// Fewer points that draw the same at a given width: of points in x order, keeps for each of the
// given number of equal slices of [x0, x1] its first, lowest, highest and last point, in x order.
// Up to four points a slice come back as they are. A chart a few hundred pixels wide thus draws a
// diary of any length at the cost of a short one, and looks the same.
QList<QPointF> Sfoltisci(const QList<QPointF>& punti, double x0, double x1, int colonne);

// Sfoltisci one point at a time, for a caller that works its points out in x order: the same
// points come out, and the long list is never held.
class Sfoltitore
{
public:
    Sfoltitore(double x0, double x1, int colonne);
    void aggiungi(const QPointF& punto);
    // The points kept; the thinner is left empty.
    QList<QPointF> punti();

private:
    struct Scelto
    {
        qsizetype indice = 0;
        QPointF punto;
    };
    int colonna(double x) const;
    void chiudiFetta();

    double m_x0, m_x1;
    int m_colonne;
    bool m_sfoltisce; // a real thinning: a span and a slice at least
    qsizetype m_quanti = 0; // points seen
    QList<QPointF> m_tutti; // every point, while no more than four a slice have come
    QList<QPointF> m_scelti; // the points kept of the slices closed so far
    int m_fetta = -1; // the column of the open slice
    Scelto m_primo, m_basso, m_alto, m_ultimo; // of the open slice
};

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
