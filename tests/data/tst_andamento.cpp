// The trend's data: which sheets are placed, in what order, their moving average, the note about
// the sheets left out, and the layout of the shared date axis.
#include "data/Andamento.h"
#include "data/Impostazioni.h"

#include <QRandomGenerator>
#include <QTest>

using namespace andamento;

namespace {

TScheda foglio(const QString& data, const QString& peso, const QString& obiettivo = QStringLiteral("75,00"),
    const QString& girovita = QStringLiteral("90"), const QString& kcal = QStringLiteral("1800"))
{
    TScheda s;
    s[Paziente] = QStringLiteral("Rossi Mario");
    s[Data] = data;
    s[Peso] = peso;
    s[Obiettivo] = obiettivo;
    s[Girovita] = girovita;
    s[TotKcal_G1] = kcal;
    return s;
}

QList<QDate> date(const Andamento& a)
{
    QList<QDate> out;
    for (const Rilevazione& r : a.punti)
        out << r.data;
    return out;
}

QList<double> pesi(const Andamento& a)
{
    QList<double> out;
    for (const Rilevazione& r : a.punti)
        out << r.peso;
    return out;
}

bool vicini(const QList<double>& a, const QList<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

} // namespace

class TestAndamento : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(date(a),
            QList<QDate>(
                { QDate(2024, 3, 5), QDate(2024, 3, 10), QDate(2024, 3, 10), QDate(2024, 3, 13), QDate(2024, 3, 18) }));
        // Both sheets of the 10th, in file order.
        QVERIFY(vicini(pesi(a), { 81.0, 80.0, 79.0, 79.5, 78.5 }));
        // 5th: itself. 10th: 4th-10th = 81, 80, 79. 13th: 7th-13th = 80, 79, 79.5. 18th: 12th-18th.
        QVERIFY2(vicini(a.mediaMobile, { 81.0, 80.0, 80.0, 79.5, 79.0 }),
            qPrintable(QString::number(a.mediaMobile.value(4))));
        QCOMPARE(a.esclusi, 3);
        QCOMPARE(NotaEsclusi(a.esclusi), QStringLiteral("3 schede senza data o peso valido non sono nel grafico."));
    }

    void diarioVuoto()
    {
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

    void nota_data()
    {
        QTest::addColumn<int>("esclusi");
        QTest::addColumn<QString>("nota");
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
    }
    void leggiData()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, attesa);
        const std::optional<QDate> d = impostazioni::leggiData(testo);
        QCOMPARE(d.has_value(), attesa.isValid());
        if (d)
            QCOMPARE(*d, attesa);
    }

    void rilevazione_data()
    {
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
        const std::optional<Rilevazione> r
            = LeggiRilevazione(foglio(QStringLiteral("01/04/2024"), peso, obiettivo, girovita, kcal));
        QCOMPARE(r.has_value(), posto);
        if (!r)
            return;
        QCOMPARE(r->obiettivo.has_value(), conObiettivo);
        QCOMPARE(r->girovita.has_value(), conGirovita);
        QCOMPARE(r->kcal.has_value(), conKcal);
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
        QCOMPARE(media[0], distanza == 0 ? 79.0 : 80.0);
    }

    // A long diary: each average equals the mean worked out directly from its definition.
    void mediaMobileLunga()
    {
        QList<Rilevazione> punti;
        QDate d(2023, 1, 1);
        for (int i = 0; i < 500; ++i) {
            d = d.addDays(i % 5 == 0 ? 0 : (i % 7 == 3 ? 3 : 1)); // repeats and gaps
            punti.append({ d, 90.0 - i * 0.03 + (i % 3) * 0.4, {}, {}, {} });
        }
        const QList<double> media = MediaMobile(punti);
        QCOMPARE(media.size(), punti.size());
        for (qsizetype i = 0; i < punti.size(); ++i) {
            double somma = 0;
            int n = 0;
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
        QList<QPointF> punti;
        QRandomGenerator rng(7);
        for (int i = 0; i < 20000; ++i)
            punti.append(QPointF(i * 0.5 + (i % 3) * 0.1, rng.bounded(1000) / 10.0));
        const double x0 = -1, x1 = 10001;
        const int colonne = 400;
        const QList<QPointF> pochi = Sfoltisci(punti, x0, x1, colonne);
        QVERIFY(pochi.size() <= colonne * 4);
        QVERIFY(pochi.size() >= colonne);
        QCOMPARE(pochi.first(), punti.first());
        QCOMPARE(pochi.last(), punti.last());
        for (qsizetype i = 1; i < pochi.size(); ++i)
            QVERIFY(pochi[i - 1].x() < pochi[i].x());
        // Each slice keeps its own lowest and highest value.
        auto colonna = [&](double x) { return std::clamp(int((x - x0) / (x1 - x0) * colonne), 0, colonne - 1); };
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
        QCOMPARE(Sfoltisci(corti, x0, x1, colonne), corti);
        QCOMPARE(Sfoltisci({}, x0, x1, colonne), QList<QPointF>());
        QList<QPointF> stessoX(5000, QPointF(3, 4));
        stessoX[2500].ry() = 9;
        QCOMPARE(Sfoltisci(stessoX, x0, x1, colonne), QList<QPointF>({ { 3, 4 }, { 3, 9 }, { 3, 4 } }));
    }

    // Every tick of the date axis names a date the reader can trust: whole days on short spans;
    // on long ones a month, with the tick in the middle of it, each month once.
    void asseDate_data()
    {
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
        QVERIFY(asse.inizio < primo);
        QVERIFY(asse.fine > ultimo);
        QVERIFY(asse.intervalli >= 3 && asse.intervalli <= 8);
        QCOMPARE(DataTacca(asse, 0), asse.inizio);
        QCOMPARE(DataTacca(asse, asse.intervalli), asse.fine);
        if (asse.formato == QLatin1String("dd/MM/yyyy")) {
            QVERIFY(giorni <= 92);
            QCOMPARE(asse.inizio.daysTo(asse.fine) % asse.intervalli, 0);
            QVERIFY(asse.inizio.daysTo(primo) <= asse.inizio.daysTo(asse.fine) / asse.intervalli + 3);
            return;
        }
        QCOMPARE(asse.formato, QStringLiteral("MM/yyyy"));
        QVERIFY(giorni > 92);
        // No more than one step of room on either side.
        QVERIFY(asse.inizio.daysTo(primo) <= 31);
        const int mesi = (asse.fine.year() - asse.inizio.year()) * 12 + asse.fine.month() - asse.inizio.month();
        QCOMPARE(mesi % asse.intervalli, 0);
        const int passo = mesi / asse.intervalli;
        QVERIFY(ultimo.daysTo(asse.fine) <= 31 * passo);
        for (int i = 0; i <= asse.intervalli; ++i) {
            const QDate tacca = DataTacca(asse, i);
            const QDate mese = asse.inizio.addMonths(i * passo);
            QCOMPARE(tacca.month(), mese.month());
            QCOMPARE(tacca.year(), mese.year());
            QVERIFY2(tacca.day() >= 10 && tacca.day() <= 20, qPrintable(tacca.toString(Qt::ISODate)));
        }
    }
};

QTEST_GUILESS_MAIN(TestAndamento)
#include "tst_andamento.moc"
