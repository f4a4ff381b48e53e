#include "data/Andamento.h"

#include "data/Impostazioni.h"
#include "data/Valori.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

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

bool staturaAmmessa(double cm)
{
    return cm >= kStaturaMinima && cm <= kStaturaMassima;
}

// At most this many intervals on the date axis, so that its labels never crowd.
constexpr int kMassimoIntervalli = 8;
// Spans up to this many days are labelled by day, longer ones by month.
constexpr int kGiorniEtichettaGiorno = 92;

} // namespace

namespace {

// The text of a field with digits, commas, slashes: no byte of code page 1252 that differs from
// Latin-1 can make such a field readable, so Latin-1 is the cheaper decoding.
QString testoCampo(const char* record, int campo)
{
    const std::string_view b = BytesCampo(record, campo);
    return QString::fromLatin1(b.data(), qsizetype(b.size()));
}

} // namespace

// positivo() of a field's bytes. The usual shapes (digits, a comma, digits) are read straight from
// the bytes, correctly rounded as LeggiNumero reads them; any other text goes the long way.
std::optional<double> NumeroPositivo(const char* record, int campo)
{
    const std::string_view b = BytesCampo(record, campo);
    char numero[32];
    size_t n = 0, cifre = 0;
    bool virgola = false, semplice = !b.empty() && b.size() < sizeof numero;
    for (size_t i = 0; semplice && i < b.size(); ++i) {
        const char c = b[i];
        if (c >= '0' && c <= '9') {
            numero[n++] = c;
            ++cifre;
        } else if (c == ',' && !virgola) {
            virgola = true;
            numero[n++] = '.';
        } else {
            semplice = false;
        }
    }
    if (!semplice || cifre == 0)
        return positivo(testoCampo(record, campo));
    if (numero[n - 1] == '.')
        --n;
    double v = 0;
    const auto [fine, errore] = std::from_chars(numero, numero + n, v);
    if (errore != std::errc() || fine != numero + n || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

std::optional<double> LeggiStatura(const char* record)
{
    const std::optional<double> h = NumeroPositivo(record, Statura);
    return h && staturaAmmessa(*h) ? h : std::nullopt;
}

std::optional<Rilevazione> LeggiRilevazione(const char* record)
{
    const std::optional<double> peso = NumeroPositivo(record, Peso);
    if (!peso)
        return std::nullopt;
    const std::optional<QDate> data = impostazioni::leggiData(BytesCampo(record, Data));
    if (!data)
        return std::nullopt;
    Rilevazione r;
    r.data = *data;
    r.peso = *peso;
    r.obiettivo = NumeroPositivo(record, Obiettivo);
    r.girovita = NumeroPositivo(record, Girovita);
    r.kcal = NumeroPositivo(record, TotKcal_G1);
    return r;
}

void Raccolta::aggiungi(const TScheda& s)
{
    if (std::optional<Rilevazione> r = LeggiRilevazione(s))
        m_rilevazioni.append(*r);
    else
        ++m_esclusi;
    if (const std::optional<double> h = LeggiStatura(s[Statura]))
        m_statura = h;
    if (const std::optional<ScalaImc> sc = ScalaDaSesso(s[Sesso]))
        m_scala = sc;
}

void Raccolta::aggiungi(const char* record)
{
    if (std::optional<Rilevazione> r = LeggiRilevazione(record))
        m_rilevazioni.append(*r);
    else
        ++m_esclusi;
    if (const std::optional<double> h = LeggiStatura(record))
        m_statura = h;
    const std::string_view sesso = BytesCampo(record, Sesso);
    if (sesso.size() == 1)
        if (const std::optional<ScalaImc> sc = ScalaDaSesso(QString(QLatin1Char(sesso[0]))))
            m_scala = sc;
}

void Raccolta::accoda(Raccolta&& dopo)
{
    m_rilevazioni.append(std::exchange(dopo.m_rilevazioni, {}));
    m_esclusi += std::exchange(dopo.m_esclusi, 0);
    // The later sheets' height and sex hold, as they would gathered one by one.
    if (const std::optional<double> h = std::exchange(dopo.m_statura, std::nullopt))
        m_statura = h;
    if (const std::optional<ScalaImc> sc = std::exchange(dopo.m_scala, std::nullopt))
        m_scala = sc;
}

namespace {

// Records read at a time: about a megabyte of buffer, whatever the diary's length.
constexpr qint64 kSchedePerBlocco = 480;
// Below this a second thread costs more than it saves.
constexpr qint64 kSchedeInParallelo = 20000;

// Gathers records [da, a) block by block; returns the first record not gathered, which is a unless
// a block could not be read.
qint64 raccogliBlocchi(FileSchede& file, qint64 da, qint64 a, Raccolta& raccolta)
{
    QByteArray blocco(
        qsizetype(std::min(kSchedePerBlocco, std::max<qint64>(a - da, 1))) * kDimensioneScheda, Qt::Uninitialized);
    qint64 fatte = da;
    try {
        LeggiCampiSchede(
            file, da, a - da, kCampiRaccolta, blocco.data(), kSchedePerBlocco, [&](qint64 primo, qint64 n) {
                for (qint64 i = 0; i < n; ++i)
                    raccolta.aggiungi(blocco.constData() + i * kDimensioneScheda);
                fatte = primo + n;
            });
    } catch (const ArchivioError&) {
    }
    return fatte;
}

} // namespace

void RaccogliSchede(FileSchede& file, qint64 n, Raccolta& raccolta)
{
    const qint64 meta = n >= kSchedeInParallelo ? n / 2 : 0;
    qint64 finePrima = 0, fineSeconda = meta;
    Raccolta seconda;
    std::exception_ptr guasto;
    {
        std::jthread aiuto;
        if (meta > 0) {
            aiuto = std::jthread([&] {
                try {
                    finePrima = raccogliBlocchi(file, 0, meta, raccolta);
                } catch (...) {
                    guasto = std::current_exception();
                }
            });
        }
        fineSeconda = raccogliBlocchi(file, meta, n, seconda);
    }
    if (guasto)
        std::rethrow_exception(guasto);
    // Where a block could not be read, from there on record by record: what is there is gathered,
    // and the first record missing throws.
    qint64 k = finePrima;
    if (finePrima == meta) {
        raccolta.accoda(std::move(seconda));
        k = fineSeconda;
    }
    char record[kDimensioneScheda];
    for (; k < n; ++k) {
        LeggiScheda(file, k, record);
        raccolta.aggiungi(record);
    }
}

Andamento Raccolta::calcola()
{
    Andamento a = CalcolaAndamento(std::exchange(m_rilevazioni, {}), std::exchange(m_esclusi, 0));
    a.statura = std::exchange(m_statura, std::nullopt);
    a.scala = std::exchange(m_scala, std::nullopt);
    return a;
}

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

std::optional<double> LeggiStatura(const QString& testo)
{
    const std::optional<double> v = LeggiNumero(Rifila(testo));
    if (!v || !staturaAmmessa(*v))
        return std::nullopt;
    return v;
}

QList<double> Tendenza(const QList<Rilevazione>& punti)
{
    QList<double> tendenza;
    tendenza.reserve(punti.size());
    double valore = 0;
    qsizetype i = 0;
    while (i < punti.size()) {
        const QDate giorno = punti.at(i).data;
        qsizetype fine = i;
        double somma = 0;
        for (; fine < punti.size() && punti.at(fine).data == giorno; ++fine)
            somma += punti.at(fine).peso;
        const double pesoDelGiorno = somma / double(fine - i);
        valore = i == 0 ? pesoDelGiorno : valore + kLisciatura * (pesoDelGiorno - valore);
        for (; i < fine; ++i)
            tendenza.append(valore);
    }
    return tendenza;
}

Andamento CalcolaAndamento(QList<Rilevazione> rilevazioni, int esclusi)
{
    // A diary is mostly kept in date order: then there is nothing to move.
    const auto primaDi = [](const Rilevazione& a, const Rilevazione& b) { return a.data < b.data; };
    if (!std::is_sorted(rilevazioni.cbegin(), rilevazioni.cend(), primaDi))
        std::stable_sort(rilevazioni.begin(), rilevazioni.end(), primaDi);
    Andamento a;
    a.mediaMobile = MediaMobile(rilevazioni);
    a.tendenza = Tendenza(rilevazioni);
    a.punti = std::move(rilevazioni);
    a.esclusi = esclusi;
    return a;
}

Andamento CalcolaAndamento(const QList<TScheda>& schede)
{
    Raccolta raccolta;
    for (const TScheda& s : schede)
        raccolta.aggiungi(s);
    return raccolta.calcola();
}

std::optional<double> Ritmo(const QList<Rilevazione>& punti, const QList<double>& tendenza)
{
    if (punti.isEmpty() || tendenza.size() != punti.size())
        return std::nullopt;
    const QDate ultimo = punti.last().data;
    const QDate primoGiorno = ultimo.addDays(-(kGiorniRitmo - 1));
    // The first point within the window, and the days with a weighing from there on.
    qsizetype inizio = punti.size() - 1;
    while (inizio > 0 && punti.at(inizio - 1).data >= primoGiorno)
        --inizio;
    int giorniConPesata = 0;
    for (qsizetype k = inizio; k < punti.size(); ++k)
        if (k == inizio || punti.at(k).data != punti.at(k - 1).data)
            ++giorniConPesata;
    const QDate primaPesata = punti.at(inizio).data;
    if (giorniConPesata < kPesateMinime || primaPesata.daysTo(ultimo) + 1 < kGiorniCopertiMinimi)
        return std::nullopt;

    // One (day, trend) pair for every day from the first weighing to the last, the trend of a day
    // without weighings being the one before it.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    double valore = tendenza.at(inizio);
    qsizetype k = inizio;
    for (qint64 g = 0; g <= primaPesata.daysTo(ultimo); ++g) {
        const QDate giorno = primaPesata.addDays(g);
        while (k < punti.size() && punti.at(k).data == giorno)
            valore = tendenza.at(k++);
        const double x = double(g);
        sx += x;
        sy += valore;
        sxx += x * x;
        sxy += x * valore;
        ++n;
    }
    const double den = double(n) * sxx - sx * sx;
    if (den <= 0)
        return std::nullopt;
    const double pendenza = (double(n) * sxy - sx * sy) / den;
    return pendenza * 7.0;
}

Previsione CalcolaPrevisione(const Andamento& a)
{
    Previsione p;
    if (a.punti.isEmpty())
        return p.esito = Previsione::Esito::DatiInsufficienti, p;
    p.ultimo = a.punti.last().data;
    p.ultimaTendenza = a.tendenza.last();
    p.ritmo = Ritmo(a.punti, a.tendenza);
    for (qsizetype i = a.punti.size() - 1; i >= 0 && !p.obiettivo; --i)
        p.obiettivo = a.punti.at(i).obiettivo;
    if (!p.obiettivo) {
        p.esito = Previsione::Esito::SenzaObiettivo;
        return p;
    }
    const double distanza = *p.obiettivo - p.ultimaTendenza;
    // Reached when the trend is at the target or has passed it, coming from the side the diary
    // started on.
    const double partenza = *p.obiettivo - a.tendenza.first();
    if (std::abs(distanza) < kScartoRaggiunto || (partenza != 0 && (partenza > 0) != (distanza > 0))) {
        p.esito = Previsione::Esito::Raggiunto;
        return p;
    }
    if (!p.ritmo) {
        p.esito = Previsione::Esito::DatiInsufficienti;
        return p;
    }
    const double ritmo = *p.ritmo;
    if (std::abs(ritmo) < kRitmoMinimo) {
        p.esito = Previsione::Esito::TroppoLento;
        return p;
    }
    if ((ritmo > 0) != (distanza > 0)) {
        p.esito = Previsione::Esito::Allontana;
        return p;
    }
    const double giorni = std::ceil(distanza / ritmo * 7.0);
    const QDate limite = p.ultimo.addYears(2);
    if (giorni > double(p.ultimo.daysTo(limite))) {
        p.esito = Previsione::Esito::OltreDueAnni;
        return p;
    }
    p.esito = Previsione::Esito::Data;
    p.arrivo = p.ultimo.addDays(qint64(giorni));
    return p;
}

QString TestoRitmo(const Previsione& p)
{
    if (!p.ritmo)
        return QStringLiteral("Ultime 4 settimane: dati ancora insufficienti per calcolare il ritmo.");
    // Rounded first, so that a rate that shows as 0,00 carries no sign.
    double r = std::round(*p.ritmo * 100.0) / 100.0;
    if (r == 0)
        r = 0;
    const QString numero = TestoDueDecimali(std::abs(r));
    const QString segno = r < 0 ? QStringLiteral("-") : r > 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("Ultime 4 settimane: %1%2 kg a settimana").arg(segno, numero);
}

QString TestoPrevisione(const Previsione& p)
{
    const QString obiettivo = p.obiettivo ? TestoDueDecimali(*p.obiettivo) : QString();
    switch (p.esito) {
    case Previsione::Esito::SenzaObiettivo:
        return QString();
    case Previsione::Esito::Raggiunto:
        return QStringLiteral("Il peso obiettivo di %1 kg è raggiunto.").arg(obiettivo);
    case Previsione::Esito::DatiInsufficienti:
        return QStringLiteral("Non ci sono ancora dati sufficienti per prevedere quando sarà raggiunto il peso "
                              "obiettivo di %1 kg.")
            .arg(obiettivo);
    case Previsione::Esito::Data:
        return QStringLiteral("Al ritmo attuale il peso obiettivo di %1 kg sarà raggiunto intorno al %2.")
            .arg(obiettivo, p.arrivo.toString(QStringLiteral("dd/MM/yyyy")));
    case Previsione::Esito::OltreDueAnni:
        return QStringLiteral("Al ritmo attuale il peso obiettivo di %1 kg sarà raggiunto fra oltre due anni.")
            .arg(obiettivo);
    case Previsione::Esito::Allontana:
        return QStringLiteral("Al ritmo attuale il peso si allontana dal peso obiettivo di %1 kg.").arg(obiettivo);
    case Previsione::Esito::TroppoLento:
        return QStringLiteral("Il peso è quasi fermo: a meno di 0,05 kg a settimana il peso obiettivo di %1 kg "
                              "non ha una data prevista.")
            .arg(obiettivo);
    }
    return QString();
}

QList<FasciaPeso> FascePeso(double statura, ScalaImc scala)
{
    const double m2 = (statura / 100.0) * (statura / 100.0);
    QList<FasciaPeso> out;
    for (const FasciaImc& f : FasceImc(scala)) {
        FasciaPeso fp { f.da / 10.0 * m2, std::nullopt, f.verdetto };
        if (f.a >= 0)
            fp.a = f.a / 10.0 * m2;
        out.append(fp);
    }
    return out;
}

QList<QPointF> Sfoltisci(const QList<QPointF>& punti, double x0, double x1, int colonne)
{
    if (colonne < 1 || punti.size() <= qsizetype(colonne) * 4 || !(x1 > x0))
        return punti;
    Sfoltitore sfoltitore(x0, x1, colonne);
    for (const QPointF& p : punti)
        sfoltitore.aggiungi(p);
    return sfoltitore.punti();
}

Sfoltitore::Sfoltitore(double x0, double x1, int colonne)
    : m_x0(x0)
    , m_x1(x1)
    , m_colonne(colonne)
    , m_sfoltisce(colonne >= 1 && x1 > x0)
{
    if (m_sfoltisce)
        m_scelti.reserve(qsizetype(colonne) * 4);
}

int Sfoltitore::colonna(double x) const
{
    return std::clamp(int((x - m_x0) / (m_x1 - m_x0) * m_colonne), 0, m_colonne - 1);
}

void Sfoltitore::aggiungi(const QPointF& p)
{
    const qsizetype i = m_quanti++;
    // The points are all kept while they are few enough to come back as they are.
    if (!m_sfoltisce || i < qsizetype(m_colonne) * 4) {
        m_tutti.append(p);
        if (!m_sfoltisce)
            return;
    } else if (!m_tutti.isEmpty()) {
        m_tutti = {};
    }
    const int c = colonna(p.x());
    if (c != m_fetta) {
        chiudiFetta();
        m_fetta = c;
        m_primo = m_basso = m_alto = m_ultimo = { i, p };
        return;
    }
    if (p.y() < m_basso.punto.y())
        m_basso = { i, p };
    if (p.y() > m_alto.punto.y())
        m_alto = { i, p };
    m_ultimo = { i, p };
}

void Sfoltitore::chiudiFetta()
{
    if (m_fetta < 0)
        return;
    // First, lowest, highest and last, in the order they came, each once.
    Scelto scelti[] = { m_primo, m_basso, m_alto, m_ultimo };
    std::sort(
        std::begin(scelti), std::end(scelti), [](const Scelto& a, const Scelto& b) { return a.indice < b.indice; });
    for (int k = 0; k < 4; ++k)
        if (k == 0 || scelti[k].indice != scelti[k - 1].indice)
            m_scelti.append(scelti[k].punto);
    m_fetta = -1;
}

QList<QPointF> Sfoltitore::punti()
{
    QList<QPointF> out;
    if (!m_sfoltisce || m_quanti <= qsizetype(m_colonne) * 4) {
        out = std::exchange(m_tutti, {});
    } else {
        chiudiFetta();
        out = std::exchange(m_scelti, {});
    }
    m_tutti = {};
    m_scelti = {};
    m_quanti = 0;
    m_fetta = -1;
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
