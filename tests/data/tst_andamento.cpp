// The trend's data: which sheets are placed, in what order, their moving average, the note about
// the sheets left out, and the layout of the shared date axis.
#include "common/Campioni.h"
#include "data/Andamento.h"
#include "data/Archivio.h"
#include "data/Impostazioni.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace andamento;

namespace {

// A day of the diary with the height and the sex left blank, for the tests that state them.
campioni::Scheda foglio()
{
    // Leaving height and sex blank means the statura and scala of an Andamento come only from
    // sheets where a test writes them, as staturaESesso and dalleSchedeRegistrate rely on.
    return campioni::Scheda().senza({ Statura, Sesso });
}

// A day weighed: its date and weight as typed, the target as given.
campioni::Scheda foglio(const QString& data, const QString& peso, const QString& obiettivo = QStringLiteral("75,00"))
{
    // Date and weight stay raw text, so rows can feed values such as 32/13/2024 or ottanta that
    // the reader must reject; the target defaults to 75,00.
    return foglio().con(Data, data).con(Peso, peso).con(Obiettivo, obiettivo);
}

// Lists the dates of the placed points in their order, so a whole series is checked with one
// QCOMPARE.
QList<QDate> date(const Andamento& a)
{
    QList<QDate> out;
    for (const Rilevazione& r : a.punti)
        out << r.data;
    return out;
}

// The same for the weights, which are doubles and so are compared with vicini instead of QCOMPARE.
QList<double> pesi(const Andamento& a)
{
    QList<double> out;
    for (const Rilevazione& r : a.punti)
        out << r.peso;
    return out;
}

// Lists of different length never match; otherwise each pair may differ by at most 1e-9, enough to
// absorb rounding in averages such as (80 + 79 + 79,5) / 3 = 79,5 worked out in binary floating
// point.
bool vicini(const QList<double>& a, const QList<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

// A diary in the making: every passo days from inizio, giorni days long, the weight starting at
// peso0 and changing by perGiorno a day, the target as given ("" for none).
QList<TScheda> dieta(double peso0, double perGiorno, int giorni, int passo, const QString& obiettivo)
{
    QList<TScheda> schede;
    const QDate inizio(2024, 1, 1);
    // Days run from 0 by passo while below giorni: 21 and 7 give days 0, 7 and 14, three sheets;
    // 60 and 1 give days 0 to 59, ending on 29 February 2024. The weight changes linearly, e.g. 90
    // − 0,05 × 59 = 87,05 on the last of 60 daily sheets.
    for (int g = 0; g < giorni; g += passo)
        schede << foglio().data(inizio.addDays(g)).peso(peso0 + perGiorno * g).con(Obiettivo, obiettivo);
    return schede;
}

// A point with only a date and a weight, for functions that take points directly; target, waist
// and calories stay empty.
Rilevazione pesata(const QDate& d, double peso)
{
    Rilevazione r;
    r.data = d;
    r.peso = peso;
    return r;
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the table of rows that the slot of
// the same name reads with QFETCH.
class TestAndamento : public QObject
{
    Q_OBJECT

private slots:
    // Eight sheets, three left out: 32/13/2024 is no date, 0,00 counts as a weight never typed,
    // and ottanta is no number. The dots of 13.03.2024 and the spaces around 79,5 are accepted.
    void diarioPiccolo()
    {
        const QList<TScheda> schede = {
            foglio(QStringLiteral("10/03/2024"), QStringLiteral("80,00")),
            foglio(QStringLiteral("05/03/2024"), QStringLiteral("81,00")), // before the first in the file
            foglio(QStringLiteral("32/13/2024"), QStringLiteral("79,00")), // no such date
            foglio(QStringLiteral("10/03/2024"), QStringLiteral("79,00")), // a second sheet on one date
            foglio(QStringLiteral("12/03/2024"), QStringLiteral("0,00")), // an untouched weight
            foglio(QStringLiteral("18/03/2024"), QStringLiteral("78,50")),
            foglio(QStringLiteral("11-03-2024"), QStringLiteral("ottanta")), // weight not a number
            foglio(QStringLiteral("13.03.2024"), QStringLiteral(" 79,5 ")),
        };
        const Andamento a = CalcolaAndamento(schede);
        // Points come out sorted by date, so the 5th, second in the file, goes first.
        QCOMPARE(date(a),
            QList<QDate>(
                { QDate(2024, 3, 5), QDate(2024, 3, 10), QDate(2024, 3, 10), QDate(2024, 3, 13), QDate(2024, 3, 18) }));
        // Both sheets of the 10th, in file order.
        QVERIFY(vicini(pesi(a), { 81.0, 80.0, 79.0, 79.5, 78.5 }));
        // 5th: itself. 10th: 4th-10th = 81, 80, 79. 13th: 7th-13th = 80, 79, 79.5. 18th: 12th-18th.
        QVERIFY2(vicini(a.mediaMobile, { 81.0, 80.0, 80.0, 79.5, 79.0 }),
            qPrintable(QString::number(a.mediaMobile.value(4))));
        // Sheets left out are counted, not dropped silently: 8 in, 5 placed, 3 reported.
        QCOMPARE(a.esclusi, 3);
        QCOMPARE(NotaEsclusi(a.esclusi), QStringLiteral("3 schede senza data o peso valido non sono nel grafico."));
    }

    void diarioVuoto()
    {
        // An empty list gives empty series and the sentence for the case with nothing left out.
        const Andamento a = CalcolaAndamento(QList<TScheda>());
        QVERIFY(a.punti.isEmpty());
        QVERIFY(a.mediaMobile.isEmpty());
        QCOMPARE(a.esclusi, 0);
        QCOMPARE(NotaEsclusi(0), QStringLiteral("Tutte le schede sono nel grafico."));
        // A diary of blank records only: nothing to place, every record counted.
        const Andamento vuote = CalcolaAndamento(QList<TScheda>(3));
        QVERIFY(vuote.punti.isEmpty());
        QCOMPARE(vuote.esclusi, 3);
    }

    // Each row gives the points' days after 1 March, their weights and the trend expected at each
    // point, one value per point. Each step moves a tenth of the way to the day's weight; in the
    // same-day row the mean of 81 and 83 is 82, so 80 + 0,1 × (82 − 80) = 80,2 for both points of
    // day 1.
    void tendenza_data()
    {
        QTest::addColumn<QList<int>>("giorni"); // days after 1 March 2024
        QTest::addColumn<QList<double>>("pesi");
        QTest::addColumn<QList<double>>("attesa");
        QTest::newRow("one") << QList<int> { 0 } << QList<double> { 80 } << QList<double> { 80 };
        // 80; +10 % of 2; a day with no weighing carries 80,2 over; then 10 % of (79 - 80,2).
        QTest::newRow("gap carried over")
            << QList<int> { 0, 1, 3 } << QList<double> { 80, 82, 79 } << QList<double> { 80, 80.2, 80.08 };
        // Two weighings of one day count once, as their mean, and share the value.
        QTest::newRow("same day") << QList<int> { 0, 1, 1 } << QList<double> { 80, 81, 83 }
                                  << QList<double> { 80, 80.2, 80.2 };
    }
    void tendenza()
    {
        QFETCH(QList<int>, giorni);
        QFETCH(QList<double>, pesi);
        QFETCH(QList<double>, attesa);
        QList<Rilevazione> punti;
        for (qsizetype i = 0; i < giorni.size(); ++i)
            punti << pesata(QDate(2024, 3, 1).addDays(giorni[i]), pesi[i]);
        // The standalone Tendenza and the points overload of CalcolaAndamento must give the same
        // series.
        QVERIFY(vicini(Tendenza(punti), attesa));
        QVERIFY(vicini(CalcolaAndamento(punti, 0).tendenza, attesa));
    }

    // The slope of the trend itself: a trend that falls by 0,1 kg a day falls by 0,7 kg a week,
    // whatever came before the last four weeks.
    void ritmoDellaTendenza()
    {
        // The weights are all zero, so only the trend list can give the result. The trend climbs
        // to 131 on day 31, then drops to 86,8 on day 32 and falls to 84,1 by day 59; the test
        // holds only if the four-week window, days 32 to 59, leaves day 31 and its jump out.
        QList<Rilevazione> punti;
        QList<double> tendenza;
        for (int g = 0; g < 60; ++g) {
            punti << pesata(QDate(2024, 3, 1).addDays(g), 0);
            tendenza << (g < 32 ? 100.0 + g : 90.0 - 0.1 * g);
        }
        const std::optional<double> r = Ritmo(punti, tendenza);
        QVERIFY(r);
        // Exactly linear data give −0,1 kg a day, so 7 × −0,1 = −0,7 a week within 1e-9.
        QVERIFY2(std::abs(*r + 0.7) < 1e-9, qPrintable(QString::number(*r)));
    }

    // Each row pairs a diary with the outcome expected, the weekly rate, a regular expression for
    // the sentence and how far the rate may stray. A diary falling 0,05 kg a day falls 0,35 kg a
    // week, the rate the falling, weekly and unreadable rows expect.
    void previsione_data()
    {
        QTest::addColumn<QList<TScheda>>("schede");
        QTest::addColumn<int>("esito");
        QTest::addColumn<double>("ritmo"); // NaN: no rate
        QTest::addColumn<QString>("testo"); // a pattern for the sentence about the target
        QTest::addColumn<double>("tolleranza"); // of the rate
        using E = Previsione::Esito;
        // Digits stand in for the arrival date, which depends on the computed trend; previsione
        // checks that date by arithmetic instead.
        const QString data = QStringLiteral("Al ritmo attuale il peso obiettivo di 80,00 kg sarà raggiunto intorno al "
                                            "\\d\\d/\\d\\d/\\d{4}\\.");
        // A NaN rate marks rows where no rate may exist; previsione tests it with std::isnan,
        // since NaN never equals itself.
        const double nessuno = qQNaN();
        // The last of 60 days weighs 87,05, above the 80,00 target and falling, so a date is
        // expected.
        QTest::newRow("falling") << dieta(90, -0.05, 60, 1, QStringLiteral("80,00")) << int(E::Data) << -0.35 << data
                                 << 0.03;
        // Rising 0,35 kg a week from 70 while the 65,00 target lies below: the weight moves away.
        QTest::newRow("rising") << dieta(70, 0.05, 60, 1, QStringLiteral("65,00")) << int(E::Allontana) << 0.35
                                << QStringLiteral(
                                       "Al ritmo attuale il peso si allontana dal peso obiettivo di 65,00 kg\\.")
                                << 0.03;
        // A constant 80 kg gives a rate of 0, under the 0,05 kg a week the sentence names, so no
        // date.
        QTest::newRow("flat") << dieta(80, 0, 60, 1, QStringLiteral("75,00")) << int(E::TroppoLento) << 0.0
                              << QStringLiteral(
                                     "Il peso è quasi fermo: a meno di 0,05 kg a settimana il peso obiettivo "
                                     "di 75,00 kg non ha una data prevista\\.")
                              << 0.03;
        // Only days 0, 7 and 14: three weighings are too few for a rate.
        QTest::newRow("too few weighings")
            << dieta(90, -0.1, 21, 7, QStringLiteral("80,00")) << int(E::DatiInsufficienti) << nessuno
            << QStringLiteral("Non ci sono ancora dati sufficienti.*80,00 kg\\.") << 0.03;
        // Thirteen daily weighings, days 0 to 12, span less than two weeks.
        QTest::newRow("under two weeks") << dieta(90, -0.1, 13, 1, QStringLiteral("80,00")) << int(E::DatiInsufficienti)
                                         << nessuno << QStringLiteral("Non ci sono.*") << 0.03;
        // Weekly weighings for half a year: four in the last four weeks, 21 days apart.
        QTest::newRow("weekly") << dieta(90, -0.05, 182, 7, QStringLiteral("80,00")) << int(E::Data) << -0.35 << data
                                << 0.06;
        // A month of daily weighings, six weeks without any, then three: too few of late.
        QList<TScheda> ripresa = dieta(90, -0.05, 30, 1, QStringLiteral("80,00"));
        // Daily weighings stop at day 29 and resume on days 72 to 74; four weeks back from day 74
        // reach only day 47, so the window holds just these three.
        for (int g = 72; g < 75; ++g)
            ripresa << foglio().data(QDate(2024, 1, 1).addDays(g)).peso(87).con(Obiettivo, QStringLiteral("80,00"));
        QTest::newRow("gap of weeks") << ripresa << int(E::DatiInsufficienti) << nessuno
                                      << QStringLiteral("Non ci sono.*") << 0.03;
        // 85 − 0,15 × 59 = 76,15 already lies under the 80,00 target.
        QTest::newRow("target reached") << dieta(85, -0.15, 60, 1, QStringLiteral("80,00")) << int(E::Raggiunto)
                                        << -1.05 << QStringLiteral("Il peso obiettivo di 80,00 kg è raggiunto\\.")
                                        << 0.03;
        // From 99,41 on day 59, the 39,41 kg to go at 0,07 kg a week take about 563 weeks, far
        // past two years.
        QTest::newRow("beyond two years")
            << dieta(100, -0.01, 60, 1, QStringLiteral("60,00")) << int(E::OltreDueAnni) << -0.07
            << QStringLiteral("Al ritmo attuale il peso obiettivo di 60,00 kg sarà raggiunto "
                              "fra oltre due anni\\.")
            << 0.03;
        // A blank target gives SenzaObiettivo; the null pattern becomes ^$, so the sentence must
        // be empty.
        QTest::newRow("no target") << dieta(90, -0.05, 60, 1, QStringLiteral("")) << int(E::SenzaObiettivo) << -0.35
                                   << QString() << 0.03;
        // Unreadable dates and weights among the sheets change nothing.
        QList<TScheda> sporco = dieta(90, -0.05, 60, 1, QStringLiteral("80,00"));
        // 31 February does not exist; inserted among the sheets, it must not disturb the order or
        // the trend.
        sporco.insert(10, foglio(QStringLiteral("31/02/2024"), QStringLiteral("85,00"), QStringLiteral("80,00")));
        // A weight that is no number, on a date already in the diary.
        sporco.insert(30, foglio(QStringLiteral("15/01/2024"), QStringLiteral("ottanta"), QStringLiteral("80,00")));
        // 5 March lies after 29 February, the diary's last day; if counted it would become the
        // latest point and move the prediction.
        sporco.append(foglio(QStringLiteral("05/03/2024"), QStringLiteral("0,00"), QStringLiteral("80,00")));
        QTest::newRow("unreadable skipped") << sporco << int(E::Data) << -0.35 << data << 0.03;
    }
    void previsione()
    {
        QFETCH(QList<TScheda>, schede);
        QFETCH(int, esito);
        QFETCH(double, ritmo);
        QFETCH(QString, testo);
        QFETCH(double, tolleranza);
        const Andamento a = CalcolaAndamento(schede);
        const Previsione p = CalcolaPrevisione(a);
        QCOMPARE(int(p.esito), esito);
        // With no rate the rate sentence is the fixed one for too little data, whatever the
        // outcome.
        if (std::isnan(ritmo)) {
            QVERIFY(!p.ritmo);
            QCOMPARE(
                TestoRitmo(p), QStringLiteral("Ultime 4 settimane: dati ancora insufficienti per calcolare il ritmo."));
        } else {
            QVERIFY(p.ritmo);
            // The trend follows a steady change with a lag, at nearly the same pace; weekly
            // weighings move it in steps, which the four weeks' slope follows less closely.
            QVERIFY2(std::abs(*p.ritmo - ritmo) < tolleranza, qPrintable(QString::number(*p.ritmo)));
        }
        // The row's text is a regular expression anchored at both ends, hence the escaped dots and
        // the digit classes in the rows; an empty pattern matches only an empty sentence.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1$").arg(testo)).match(TestoPrevisione(p)).hasMatch(),
            qPrintable(TestoPrevisione(p)));
        if (p.esito == Previsione::Esito::Data) {
            // Where the trend's own line meets the target, within a day.
            const double giorni = (*p.obiettivo - p.ultimaTendenza) / *p.ritmo * 7;
            QVERIFY(std::abs(p.ultimo.daysTo(p.arrivo) - giorni) <= 1);
            // A date past two years would have been the outcome OltreDueAnni instead.
            QVERIFY(p.arrivo <= p.ultimo.addYears(2));
        }
        // Compared with the same diary without the three bad sheets: they are counted, yet change
        // neither rate nor arrival.
        if (QTest::currentDataTag() == QLatin1String("unreadable skipped")) {
            const Previsione pulita
                = CalcolaPrevisione(CalcolaAndamento(dieta(90, -0.05, 60, 1, QStringLiteral("80,00"))));
            QCOMPARE(a.esclusi, 3);
            QCOMPARE(*p.ritmo, *pulita.ritmo);
            QCOMPARE(p.arrivo, pulita.arrivo);
        }
    }

    // The texts come from a Previsione built by hand, apart from any calculation. The rows show
    // the rounding: −0,449 prints as −0,45, a positive rate takes a plus sign, and −0,004 prints
    // as 0,00 with no sign.
    void testi_data()
    {
        QTest::addColumn<double>("ritmo"); // NaN: none
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("testoRitmo");
        QTest::addColumn<QString>("testoPrevisione");
        using E = Previsione::Esito;
        QTest::newRow("date") << -0.449 << int(E::Data) << "Ultime 4 settimane: -0,45 kg a settimana"
                              << "Al ritmo attuale il peso obiettivo di 62,00 kg sarà raggiunto intorno al 12/05/2025.";
        QTest::newRow("rising") << 0.2 << int(E::Allontana) << "Ultime 4 settimane: +0,20 kg a settimana"
                                << "Al ritmo attuale il peso si allontana dal peso obiettivo di 62,00 kg.";
        QTest::newRow("rounds to zero") << -0.004 << int(E::TroppoLento) << "Ultime 4 settimane: 0,00 kg a settimana"
                                        << "Il peso è quasi fermo: a meno di 0,05 kg a settimana il peso obiettivo di "
                                           "62,00 kg non ha una data prevista.";
        QTest::newRow("none") << qQNaN() << int(E::Raggiunto)
                              << "Ultime 4 settimane: dati ancora insufficienti per calcolare il ritmo."
                              << "Il peso obiettivo di 62,00 kg è raggiunto.";
    }
    void testi()
    {
        QFETCH(double, ritmo);
        QFETCH(int, esito);
        Previsione p;
        // A NaN row leaves ritmo empty, the case of no rate.
        if (!std::isnan(ritmo))
            p.ritmo = ritmo;
        p.esito = Previsione::Esito(esito);
        p.obiettivo = 62;
        // The arrival is set in every row; only the Data outcome prints it, as 12/05/2025.
        p.arrivo = QDate(2025, 5, 12);
        QTEST(TestoRitmo(p), "testoRitmo");
        QTEST(TestoPrevisione(p), "testoPrevisione");
    }

    // The height and sex for the bands come from the last sheets that can give them.
    void staturaESesso()
    {
        // Height 170 and sex F are on the first sheet, 168 on the second; 1,68 and cento on later
        // sheets cannot be read, nor can sex X. The expected 168 and Donna show that the latest
        // readable value wins, for each field on its own.
        QList<TScheda> schede = dieta(80, 0, 4, 1, QStringLiteral("75,00"));
        schede[0][Statura] = QStringLiteral("170");
        schede[0][Sesso] = QStringLiteral("F");
        schede[1][Statura] = QStringLiteral("168");
        schede[2][Statura] = QStringLiteral("1,68"); // metres: out of bounds
        schede[3][Statura] = QStringLiteral("cento");
        schede[3][Sesso] = QStringLiteral("X");
        Andamento a = CalcolaAndamento(schede);
        QCOMPARE(a.statura, std::optional<double>(168));
        QCOMPARE(a.scala, std::optional<ScalaImc>(ScalaImc::Donna));
        // With every height at 260 none is in range, so there is no height at all.
        for (TScheda& s : schede)
            s[Statura] = QStringLiteral("260");
        a = CalcolaAndamento(schede);
        QVERIFY(!a.statura);
        // The bounds 100 and 250 are both accepted and the spaces trimmed; 99 and 260 fall
        // outside.
        QCOMPARE(LeggiStatura(QStringLiteral(" 100 ")), std::optional<double>(100));
        QCOMPARE(LeggiStatura(QStringLiteral("250")), std::optional<double>(250));
        QVERIFY(!LeggiStatura(QStringLiteral("99")));
    }

    // The weight bands of the chart are the calculator's scale: its bounds, and at a weight just
    // inside each band the calculator gives that band's verdict.
    void fasce_data()
    {
        // Nine index limits per scale give ten bands; women and men differ only in the second to
        // the fifth limit.
        QTest::addColumn<int>("scala");
        QTest::addColumn<QList<double>>("limiti"); // index bounds between the bands
        QTest::newRow("women") << int(ScalaImc::Donna)
                               << QList<double> { 17.5, 19.1, 25.8, 27.3, 32.3, 35, 40, 50, 60 };
        QTest::newRow("men") << int(ScalaImc::Uomo) << QList<double> { 17.5, 20.7, 26.4, 27.8, 31.1, 35, 40, 50, 60 };
    }
    // At 165 cm each bound is the index limit times 1,65² = 2,7225, so 17,5 gives 47,64375 kg. The
    // bands must start at 0, end open, and each begin where the one before ends.
    void fasce()
    {
        QFETCH(int, scala);
        QFETCH(QList<double>, limiti);
        const ScalaImc sc = ScalaImc(scala);
        const double statura = 165;
        const double m2 = 1.65 * 1.65;
        const QList<FasciaPeso> fasce = FascePeso(statura, sc);
        QCOMPARE(fasce.size(), limiti.size() + 1);
        QCOMPARE(fasce.first().da, 0.0);
        QVERIFY(!fasce.last().a);
        for (qsizetype i = 0; i < fasce.size(); ++i) {
            const FasciaPeso& f = fasce.at(i);
            if (i < limiti.size()) {
                QVERIFY(f.a);
                QVERIFY(std::abs(*f.a - limiti[i] * m2) < 1e-9);
                QCOMPARE(fasce.at(i + 1).da, *f.a);
            }
            // A weight in the middle of the band, as the calculator reads it.
            const double peso = f.a ? (f.da + *f.a) / 2 : f.da + 10;
            // The weight goes in as the calculator's text, two decimals with a comma, as in
            // 173,35.
            const RisultatoImc r
                = CalcolaImc(QString::number(peso, 'f', 2).replace('.', ','), QStringLiteral("165"), sc);
            QCOMPARE(r.verdetto, f.verdetto);
        }
    }

    // Straight from the records, reading only a few fields, the trend is the one of the decoded sheets.
    void dalleSchedeRegistrate()
    {
        // Each changed field puts the record reader to the test: a zero weight, an impossible
        // date, padding, trailing or doubled commas, an exponent, a minus sign, unreadable waist
        // and calories, and accented and euro characters in a field the trend does not read.
        QList<TScheda> schede = dieta(90, -0.05, 40, 1, QStringLiteral("80,00"));
        schede[3][Peso] = QStringLiteral("0,00");
        schede[5][Data] = QStringLiteral("31/02/2024");
        schede[7][Peso] = QStringLiteral(" 88,5 ");
        schede[8][Girovita] = QStringLiteral("abc");
        schede[9][TotKcal_G1] = QStringLiteral("");
        schede[10][Statura] = QStringLiteral("172");
        schede[11][Sesso] = QStringLiteral("m");
        schede[12][Note] = QStringLiteral("città, perché: €");
        schede[13][Peso] = QStringLiteral("87,");
        schede[14][Peso] = QStringLiteral("8,75e1"); // the long way
        schede[15][Obiettivo] = QStringLiteral(",5");
        schede[16][Data] = QStringLiteral(" 17-01-2024");
        schede[17][Peso] = QStringLiteral("87,1,2");
        schede[18][Peso] = QStringLiteral("-87,00");
        Raccolta raccolta;
        for (const TScheda& s : schede)
            raccolta.aggiungi(CodificaScheda(s).constData());
        const Andamento daiRecord = raccolta.calcola();
        const Andamento attesa = CalcolaAndamento(schede);
        QCOMPARE(date(daiRecord), date(attesa));
        QVERIFY(vicini(pesi(daiRecord), pesi(attesa)));
        QVERIFY(vicini(daiRecord.tendenza, attesa.tendenza));
        // Four sheets are left out, and since dates and weights must match those of the decoded
        // sheets, the raw reader has to leave out the same ones.
        QCOMPARE(daiRecord.esclusi, 4);
        // 172 and m are the only height and sex in this diary, as foglio blanks them; the
        // lower-case m reads as Uomo.
        QCOMPARE(daiRecord.statura, std::optional<double>(172));
        QCOMPARE(daiRecord.scala, std::optional<ScalaImc>(ScalaImc::Uomo));
        // Target, waist and calories are compared point by point, so a field read differently
        // shows even where date and weight agree.
        for (qsizetype i = 0; i < attesa.punti.size(); ++i) {
            QCOMPARE(daiRecord.punti[i].obiettivo, attesa.punti[i].obiettivo);
            QCOMPARE(daiRecord.punti[i].girovita, attesa.punti[i].girovita);
            QCOMPARE(daiRecord.punti[i].kcal, attesa.punti[i].kcal);
        }
    }

    // A diary read straight from its file, long ones on two threads and only the fields the trend
    // needs, gathers the same as its sheets decoded whole and added one by one; a file shorter
    // than its count gathers what is there, then fails.
    void raccogliSchede_data()
    {
        // Rows give how many sheets are asked for and how many the file holds; the row names place
        // the shortfall of the two shortened files in the second and the first half of the read.
        QTest::addColumn<int>("schede"); // asked for
        QTest::addColumn<int>("presenti"); // in the file
        QTest::newRow("short diary") << 40 << 40;
        QTest::newRow("long diary, two halves") << 25001 << 25001;
        QTest::newRow("shortened in the second half") << 25000 << 21000;
        QTest::newRow("shortened in the first half") << 25000 << 8000;
    }
    void raccogliSchede()
    {
        QFETCH(int, schede);
        QFETCH(int, presenti);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lungo.dia"));
        // Two sheets per date, day i / 2. The weight is 60 + i % 30 + (i % 100) / 100, so sheet
        // 135 weighs 60 + 15 + 0,35 = 75,35; every eleventh target is blank, every 97th weight and
        // every 89th date cannot be read, and sheet 0 has both faults.
        const auto foglioNumero = [presenti](int i) {
            campioni::Scheda s = foglio()
                                     .data(QDate(2000, 1, 1).addDays(i / 2))
                                     .peso(60 + i % 30 + i % 100 / 100.0)
                                     .con(Obiettivo, i % 11 ? QStringLiteral("70,00") : QString())
                                     .con(Girovita, QString::number(80 + i % 20))
                                     .con(TotKcal_G1, QString::number(1200 + i % 900));
            if (i % 97 == 0)
                s.con(Peso, QStringLiteral("chili")); // left out
            if (i % 89 == 0)
                s.con(Data, QStringLiteral("31/02/2001")); // left out
            // Height and sex change late in the diary: the later sheets' hold.
            const bool tardi = i >= presenti * 3 / 4;
            // The three-quarter cut is taken of the sheets present, so even a shortened file ends
            // with 158 and F.
            s.con(Statura, tardi ? QStringLiteral("158") : QStringLiteral("170"));
            s.con(Sesso, tardi ? QStringLiteral("F") : QStringLiteral("M"));
            return TScheda(s);
        };
        // The file holds presenti sheets, fewer than asked for in the shortened rows, as
        // NumeroSchede confirms below.
        QVERIFY(campioni::scriviDiario(path, 0, presenti - 1, foglioNumero));
        // The reference: the same sheets added one at a time, without touching the file.
        Raccolta attesa;
        for (int i = 0; i < presenti; ++i)
            attesa.aggiungi(foglioNumero(i));

        Raccolta letta;
        auto file = ApriSchede(path);
        QCOMPARE(NumeroSchede(*file), qint64(presenti));
        bool fallita = false;
        try {
            // Asking for more sheets than the file holds throws ArchivioError; what was gathered
            // before the throw stays in letta and is compared below.
            RaccogliSchede(*file, schede, letta);
        } catch (const ArchivioError&) {
            fallita = true;
        }
        // Closed after the try, so the file is released whether or not the read failed.
        ChiudiSchede(*file);
        // The read must fail exactly when more sheets are asked for than exist.
        QCOMPARE(fallita, presenti < schede);
        const Andamento a = attesa.calcola(), b = letta.calcola();
        QCOMPARE(b.punti.size(), a.punti.size());
        for (qsizetype i = 0; i < a.punti.size(); ++i) {
            const Rilevazione &x = a.punti.at(i), &y = b.punti.at(i);
            // The doubles are compared with ==: both sides read the same texts, and the test
            // demands identical values, not close ones.
            QVERIFY2(x.data == y.data && x.peso == y.peso && x.obiettivo == y.obiettivo && x.girovita == y.girovita
                    && x.kcal == y.kcal,
                qPrintable(QString::number(i)));
        }
        QCOMPARE(b.esclusi, a.esclusi);
        QCOMPARE(b.statura, a.statura);
        QCOMPARE(b.scala, a.scala);
        // The heights of the last quarter win, as foglioNumero writes them.
        QCOMPARE(b.statura, std::optional<double>(158));
    }

    void nota_data()
    {
        QTest::addColumn<int>("esclusi");
        QTest::addColumn<QString>("nota");
        // Zero has a sentence of its own, one takes the singular, two and more the plural.
        QTest::newRow("none") << 0 << QStringLiteral("Tutte le schede sono nel grafico.");
        QTest::newRow("one") << 1 << QStringLiteral("1 scheda senza data o peso valido non è nel grafico.");
        QTest::newRow("two") << 2 << QStringLiteral("2 schede senza data o peso valido non sono nel grafico.");
        QTest::newRow("many") << 1234 << QStringLiteral("1234 schede senza data o peso valido non sono nel grafico.");
    }
    void nota()
    {
        QFETCH(int, esclusi);
        QFETCH(QString, nota);
        QCOMPARE(NotaEsclusi(esclusi), nota);
    }

    void leggiData_data()
    {
        // Accepted: day and month of one or two digits, a four-digit year, one separator of slash,
        // dash or dot used twice, and spaces around. Anything else, and any date the calendar
        // lacks such as 29 February 2023, is refused.
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("attesa"); // invalid: not readable
        QTest::newRow("slash") << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("dash") << "05-03-2024" << QDate(2024, 3, 5);
        QTest::newRow("dot") << "05.03.2024" << QDate(2024, 3, 5);
        QTest::newRow("spaces and one digit") << "  5/3/2024 " << QDate(2024, 3, 5);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "29/02/2023" << QDate();
        QTest::newRow("month 13") << "01/13/2024" << QDate();
        QTest::newRow("mixed separators") << "05/03-2024" << QDate();
        QTest::newRow("two-digit year") << "05/03/24" << QDate();
        QTest::newRow("year first") << "2024/03/05" << QDate();
        QTest::newRow("words") << "oggi" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("three-digit day") << "005/03/2024" << QDate();
        QTest::newRow("five-digit year") << "05/03/20245" << QDate();
        QTest::newRow("text after") << "05/03/2024 ore 8" << QDate();
        QTest::newRow("day zero") << "00/03/2024" << QDate();
        QTest::newRow("separator only") << "5//2024" << QDate();
    }
    void leggiData()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, attesa);
        // An invalid QDate in the table stands for a text that cannot be read, so presence is
        // compared with isValid before the value.
        const std::optional<QDate> d = impostazioni::leggiData(testo);
        QCOMPARE(d.has_value(), attesa.isValid());
        if (d)
            QCOMPARE(*d, attesa);
    }

    void rilevazione_data()
    {
        // A weight must be a positive number with a decimal comma, or the sheet is not placed; 0,
        // blank, negative, 1e999 beyond a double's range and 80.5 with a full stop all fail. A
        // zero or unreadable target, waist or calories just stays empty, and the point is still
        // placed.
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("obiettivo");
        QTest::addColumn<QString>("girovita");
        QTest::addColumn<QString>("kcal");
        QTest::addColumn<bool>("posto");
        QTest::addColumn<bool>("conObiettivo");
        QTest::addColumn<bool>("conGirovita");
        QTest::addColumn<bool>("conKcal");
        QTest::newRow("full") << "80,50"
                              << "75,00"
                              << "92"
                              << "1850" << true << true << true << true;
        QTest::newRow("weight 0,00") << "0,00"
                                     << "75,00"
                                     << "92"
                                     << "1850" << false << false << false << false;
        QTest::newRow("weight 0") << "0"
                                  << "75,00"
                                  << "92"
                                  << "1850" << false << false << false << false;
        QTest::newRow("weight blank") << ""
                                      << "75,00"
                                      << "92"
                                      << "1850" << false << false << false << false;
        QTest::newRow("weight negative") << "-80,00"
                                         << ""
                                         << ""
                                         << "" << false << false << false << false;
        QTest::newRow("weight overflow") << "1e999"
                                         << ""
                                         << ""
                                         << "" << false << false << false << false;
        QTest::newRow("weight with full stop") << "80.5"
                                               << ""
                                               << ""
                                               << "" << false << false << false << false;
        QTest::newRow("untouched others") << "80,50"
                                          << "0,00"
                                          << "0"
                                          << "0" << true << false << false << false;
        QTest::newRow("unreadable others") << "80,50"
                                           << "x"
                                           << "novanta"
                                           << "12a" << true << false << false << false;
    }
    void rilevazione()
    {
        QFETCH(QString, peso);
        QFETCH(QString, obiettivo);
        QFETCH(QString, girovita);
        QFETCH(QString, kcal);
        QFETCH(bool, posto);
        QFETCH(bool, conObiettivo);
        QFETCH(bool, conGirovita);
        QFETCH(bool, conKcal);
        // The sheet is dated 01/04/2024, a readable date, so only the fields under test decide.
        const std::optional<Rilevazione> r = LeggiRilevazione(
            foglio(QStringLiteral("01/04/2024"), peso, obiettivo).con(Girovita, girovita).con(TotKcal_G1, kcal));
        QCOMPARE(r.has_value(), posto);
        if (!r)
            return;
        QCOMPARE(r->obiettivo.has_value(), conObiettivo);
        QCOMPARE(r->girovita.has_value(), conGirovita);
        QCOMPARE(r->kcal.has_value(), conKcal);
        // Values are checked only in the full row, the one row with every field set.
        if (conObiettivo && conGirovita && conKcal) {
            QCOMPARE(r->peso, 80.5);
            QCOMPARE(*r->obiettivo, 75.0);
            QCOMPARE(*r->girovita, 92.0);
            QCOMPARE(*r->kcal, 1850.0);
        }
    }

    // The window's edges: the point's own date and the six days before it, nothing older.
    void mediaMobileBordi_data()
    {
        // Points on 28 December and distanza days later, crossing into the new year. Up to six
        // days apart both fall in the second window, (80 + 78) / 2 = 79; from seven days on, the
        // second stands alone at 78.
        QTest::addColumn<int>("distanza"); // days between two sheets
        QTest::addColumn<double>("secondaMedia");
        QTest::newRow("same day") << 0 << 79.0;
        QTest::newRow("next day") << 1 << 79.0;
        QTest::newRow("six days") << 6 << 79.0;
        QTest::newRow("seven days") << 7 << 78.0;
        QTest::newRow("a month") << 30 << 78.0;
    }
    void mediaMobileBordi()
    {
        QFETCH(int, distanza);
        QFETCH(double, secondaMedia);
        const QDate primo(2024, 12, 28); // across the turn of the year
        const QList<Rilevazione> punti = { { primo, 80.0, {}, {}, {} }, { primo.addDays(distanza), 78.0, {}, {}, {} } };
        const QList<double> media = MediaMobile(punti);
        QCOMPARE(media.size(), 2);
        QCOMPARE(media[1], secondaMedia);
        // The first average sees only its own date and earlier ones, so it stays 80 unless the
        // second sheet shares its date, when both get 79.
        QCOMPARE(media[0], distanza == 0 ? 79.0 : 80.0);
    }

    // A long diary: each average equals the mean worked out directly from its definition.
    void mediaMobileLunga()
    {
        QList<Rilevazione> punti;
        QDate d(2023, 1, 1);
        // Every fifth step repeats the date, steps with i % 7 == 3 jump three days, the rest move
        // one; the weights wobble by (i % 3) × 0,4 so that a misplaced window shows.
        for (int i = 0; i < 500; ++i) {
            d = d.addDays(i % 5 == 0 ? 0 : (i % 7 == 3 ? 3 : 1)); // repeats and gaps
            punti.append({ d, 90.0 - i * 0.03 + (i % 3) * 0.4, {}, {}, {} });
        }
        const QList<double> media = MediaMobile(punti);
        QCOMPARE(media.size(), punti.size());
        for (qsizetype i = 0; i < punti.size(); ++i) {
            double somma = 0;
            int n = 0;
            // Brute force over all 500 points for each average: dates in (d − kGiorniMedia, d],
            // every sheet of the same date included.
            for (const Rilevazione& r : punti)
                if (r.data <= punti[i].data && r.data > punti[i].data.addDays(-kGiorniMedia)) {
                    somma += r.peso;
                    ++n;
                }
            QVERIFY2(std::abs(media[i] - somma / n) < 1e-9, qPrintable(QString::number(i)));
        }
    }

    // A long series thinned for a narrow chart keeps, slice by slice, the extremes and both ends.
    void sfoltisci()
    {
        // Seed 7 gives the same series on each run; x climbs by 0,5 with an offset of up to 0,2,
        // so it always increases, and about 50 points fall in each of the 400 slices.
        QList<QPointF> punti;
        QRandomGenerator rng(7);
        for (int i = 0; i < 20000; ++i)
            punti.append(QPointF(i * 0.5 + (i % 3) * 0.1, rng.bounded(1000) / 10.0));
        const double x0 = -1, x1 = 10001;
        const int colonne = 400;
        const QList<QPointF> pochi = Sfoltisci(punti, x0, x1, colonne);
        // No more than four kept points per slice on average, and no fewer than one.
        QVERIFY(pochi.size() <= colonne * 4);
        QVERIFY(pochi.size() >= colonne);
        QCOMPARE(pochi.first(), punti.first());
        QCOMPARE(pochi.last(), punti.last());
        for (qsizetype i = 1; i < pochi.size(); ++i)
            QVERIFY(pochi[i - 1].x() < pochi[i].x());
        // Each slice keeps its own lowest and highest value.
        auto colonna = [&](double x) { return std::clamp(int((x - x0) / (x1 - x0) * colonne), 0, colonne - 1); };
        // colonna maps x onto 400 equal slices of [−1, 10001], clamped so the right end lands in
        // the last one: x = 5000 gives int(5001 / 10002 × 400) = 199.
        QList<double> bassi(colonne, qInf()), alti(colonne, -qInf()), bassiTenuti = bassi, altiTenuti = alti;
        for (const QPointF& p : punti) {
            bassi[colonna(p.x())] = std::min(bassi[colonna(p.x())], p.y());
            alti[colonna(p.x())] = std::max(alti[colonna(p.x())], p.y());
        }
        for (const QPointF& p : pochi) {
            QVERIFY(punti.contains(p));
            bassiTenuti[colonna(p.x())] = std::min(bassiTenuti[colonna(p.x())], p.y());
            altiTenuti[colonna(p.x())] = std::max(altiTenuti[colonna(p.x())], p.y());
        }
        QCOMPARE(bassiTenuti, bassi);
        QCOMPARE(altiTenuti, alti);

        // A short series comes back whole; many sheets on one date keep the first and the last.
        const QList<QPointF> corti = punti.mid(0, 1600);
        // 1600 points, four times the slices, come back untouched, as does an empty series.
        QCOMPARE(Sfoltisci(corti, x0, x1, colonne), corti);
        QCOMPARE(Sfoltisci({}, x0, x1, colonne), QList<QPointF>());
        // 5000 points share x = 3, one of them at y = 9: the result is the first, the highest and
        // the last, the lowest adding no point of its own.
        QList<QPointF> stessoX(5000, QPointF(3, 4));
        stessoX[2500].ry() = 9;
        QCOMPARE(Sfoltisci(stessoX, x0, x1, colonne), QList<QPointF>({ { 3, 4 }, { 3, 9 }, { 3, 4 } }));
    }

    // Every tick of the date axis names a date the reader can trust: whole days on short spans;
    // on long ones a month, with the tick in the middle of it, each month once.
    void asseDate_data()
    {
        // Twelve spans times four first dates give 48 rows, from a single day to about eleven
        // years; the first dates include 1 January of a leap year, 28 February of a common year,
        // mid-month and New Year's Eve.
        QTest::addColumn<QDate>("primo");
        QTest::addColumn<int>("giorni");
        for (int giorni : { 0, 1, 5, 30, 92, 93, 120, 200, 400, 731, 1500, 4000 })
            for (const QDate& primo :
                { QDate(2024, 1, 1), QDate(2023, 2, 28), QDate(2024, 8, 15), QDate(2022, 12, 31) })
                QTest::addRow("%d days from %s", giorni, qPrintable(primo.toString(Qt::ISODate))) << primo << giorni;
    }
    void asseDate()
    {
        QFETCH(QDate, primo);
        QFETCH(int, giorni);
        const QDate ultimo = primo.addDays(giorni);
        const AsseDate asse = PianoAsseDate(primo, ultimo);
        // The axis reaches strictly past the data on both sides, so no point sits on the chart's
        // edge.
        QVERIFY(asse.inizio < primo);
        QVERIFY(asse.fine > ultimo);
        QVERIFY(asse.intervalli >= 3 && asse.intervalli <= 8);
        QCOMPARE(DataTacca(asse, 0), asse.inizio);
        QCOMPARE(DataTacca(asse, asse.intervalli), asse.fine);
        // Day labels are used only for spans up to 92 days, with a whole number of days between
        // ticks.
        if (asse.formato == QLatin1String("dd/MM/yyyy")) {
            QVERIFY(giorni <= 92);
            QCOMPARE(asse.inizio.daysTo(asse.fine) % asse.intervalli, 0);
            // The room before the first date is at most one step plus three days.
            QVERIFY(asse.inizio.daysTo(primo) <= asse.inizio.daysTo(asse.fine) / asse.intervalli + 3);
            return;
        }
        QCOMPARE(asse.formato, QStringLiteral("MM/yyyy"));
        QVERIFY(giorni > 92);
        // No more than one step of room on either side.
        QVERIFY(asse.inizio.daysTo(primo) <= 31);
        // Months between the ends: November 2022 to March 2024 gives (2024 − 2022) × 12 + 3 − 11 =
        // 16, which must split evenly into the intervals.
        const int mesi = (asse.fine.year() - asse.inizio.year()) * 12 + asse.fine.month() - asse.inizio.month();
        QCOMPARE(mesi % asse.intervalli, 0);
        const int passo = mesi / asse.intervalli;
        QVERIFY(ultimo.daysTo(asse.fine) <= 31 * passo);
        for (int i = 0; i <= asse.intervalli; ++i) {
            const QDate tacca = DataTacca(asse, i);
            const QDate mese = asse.inizio.addMonths(i * passo);
            QCOMPARE(tacca.month(), mese.month());
            QCOMPARE(tacca.year(), mese.year());
            // Each tick falls on day 10 to 20 of its month, so its MM/yyyy label names the month
            // it stands in.
            QVERIFY2(tacca.day() >= 10 && tacca.day() <= 20, qPrintable(tacca.toString(Qt::ISODate)));
        }
    }
};

// The tests need no windows, so the runner starts without a GUI application; the moc include
// supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestAndamento)
#include "tst_andamento.moc"
