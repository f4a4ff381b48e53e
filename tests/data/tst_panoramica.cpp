// The overview's rows: what each column reads from a diary file, for a normal, an empty, a damaged
// and an unreadable diary; the order of numbers and dates; the filter over the names.
#include "data/Panoramica.h"
#include "data/Scheda.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace panoramica;

namespace {

TScheda foglio(const QString& data, const QString& peso, const QString& statura = QStringLiteral("170"))
{
    TScheda s;
    s[Paziente] = QStringLiteral("Rossi Mario");
    s[Sesso] = QStringLiteral("M");
    s[Statura] = statura;
    s[Data] = data;
    s[Peso] = peso;
    s[Obiettivo] = QStringLiteral("75,00");
    return s;
}

bool scrivi(const QString& path, const QList<TScheda>& schede, const QByteArray& coda = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const TScheda& s : schede)
        f.write(CodificaScheda(s));
    f.write(coda);
    return f.error() == QFile::NoError;
}

// A month and a half of daily sheets from 1 January 2025, the weight falling by 0,10 kg a day.
QList<TScheda> sestaSettimana()
{
    QList<TScheda> schede;
    for (int g = 0; g < 45; ++g)
        schede << foglio(QDate(2025, 1, 1).addDays(g).toString(QStringLiteral("dd/MM/yyyy")),
            QString::number(90 - 0.1 * g, 'f', 2).replace('.', ','));
    return schede;
}

QStringList testi(const Riga& r)
{
    QStringList out;
    for (int c = 0; c < kNumeroColonne; ++c)
        out << Testo(r, c);
    return out;
}

Riga riga(const QString& nome, qint64 schede, std::optional<QDate> ultima = {}, std::optional<double> peso = {})
{
    Riga r;
    r.nome = nome;
    r.schede = schede;
    r.ultimaData = ultima;
    r.ultimoPeso = peso;
    return r;
}

} // namespace

class TestPanoramica : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString percorso(const QString& nome) const { return m_dir->filePath(nome); }
    const QDate m_oggi { 2025, 2, 20 };

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void righe_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("attese");
        // 45 sheets, 01/01 to 14/02: 85,60 on the last, 88,60 thirty days before it; 85,60 kg at
        // 170 cm is an index of 29,62; six days to the 20th.
        QTest::newRow("normal") << "Rossi.dia"
                                << QStringList { "Rossi", "45", "01/01/2025", "14/02/2025", "85,60", "75,00", "10,60",
                                       "-3,00", "29,62", "6" };
        // Two sheets a day: the sheet thirty days back lies beyond the last records read in one go.
        QTest::newRow("two a day") << "Doppio.dia"
                                   << QStringList { "Doppio", "90", "01/01/2025", "14/02/2025", "85,60", "75,00",
                                          "10,60", "-3,00", "29,62", "6" };
        QTest::newRow("empty") << "Vuoto.dia" << QStringList { "Vuoto", "0", "", "", "", "", "", "", "", "" };
        // Two whole records and a piece of a third: the piece is not a sheet.
        QTest::newRow("damaged") << "Rotto.dia"
                                 << QStringList { "Rotto", "2", "01/01/2025", "02/01/2025", "89,90", "75,00", "14,90",
                                        "", "31,11", "49" };
        QTest::newRow("unreadable") << "Cartella.dia"
                                    << QStringList { "Cartella", "illeggibile", "", "", "", "", "", "", "", "" };
        // Values that cannot be read show empty, never a wrong value.
        QTest::newRow("unreadable values")
            << "Strano.dia" << QStringList { "Strano", "2", "", "", "", "75,00", "", "", "", "" };
    }
    void righe()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, attese);
        const QList<TScheda> sei = sestaSettimana();
        QVERIFY(scrivi(percorso(QStringLiteral("Rossi.dia")), sei));
        QVERIFY(scrivi(percorso(QStringLiteral("Vuoto.dia")), {}));
        QList<TScheda> doppio;
        for (const TScheda& s : sei)
            doppio << s << s;
        QVERIFY(scrivi(percorso(QStringLiteral("Doppio.dia")), doppio));
        QVERIFY(scrivi(percorso(QStringLiteral("Rotto.dia")), sei.mid(0, 2), QByteArray(100, 'x')));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Cartella.dia")));
        QVERIFY(scrivi(percorso(QStringLiteral("Strano.dia")),
            { foglio(QStringLiteral("1/1/25"), QStringLiteral("80")),
                foglio(QStringLiteral("31/02/2025"), QStringLiteral("ottanta"), QStringLiteral("1,70")) }));
        const QByteArray prima = QFile::exists(percorso(file)) && QFileInfo(percorso(file)).isFile()
            ? [&] {
                  QFile f(percorso(file));
                  f.open(QIODevice::ReadOnly);
                  return f.readAll();
              }()
            : QByteArray();
        const Riga r = LeggiRiga(percorso(file), m_oggi);
        QCOMPARE(testi(r), attese);
        QCOMPARE(r.leggibile, attese.at(1) != QLatin1String("illeggibile"));
        if (!prima.isEmpty()) {
            QFile f(percorso(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), prima); // only read
        }
    }

    // A missing file is not created, and a pipe is not opened (it would wait for a writer).
    void soloFileRegolari()
    {
        const Riga mancante = LeggiRiga(percorso(QStringLiteral("Manca.dia")), m_oggi);
        QVERIFY(!mancante.leggibile);
        QVERIFY(!QFile::exists(percorso(QStringLiteral("Manca.dia"))));
        const QByteArray fifo = QFile::encodeName(percorso(QStringLiteral("Tubo.dia")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const Riga tubo = LeggiRiga(percorso(QStringLiteral("Tubo.dia")), m_oggi);
        QVERIFY(!tubo.leggibile);
        QCOMPARE(tubo.nome, QStringLiteral("Tubo"));
    }

    void ordine_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<Riga>("prima");
        QTest::addColumn<Riga>("dopo");
        QTest::newRow("10 after 9") << int(ColSchede) << riga("B", 9) << riga("A", 10);
        QTest::newRow("dates as dates") << int(ColUltima) << riga("B", 1, QDate(2025, 1, 31))
                                        << riga("A", 1, QDate(2025, 2, 1));
        QTest::newRow("dates across years")
            << int(ColUltima) << riga("A", 1, QDate(2024, 12, 31)) << riga("B", 1, QDate(2025, 1, 1));
        QTest::newRow("weights as numbers") << int(ColPeso) << riga("A", 1, {}, 9.5) << riga("B", 1, {}, 10.25);
        QTest::newRow("empty last") << int(ColPeso) << riga("B", 1, {}, 200) << riga("A", 1);
        QTest::newRow("names, ASCII case") << int(ColDiario) << riga("alfa", 1) << riga("Beta", 1);
        Riga illeggibile = riga("A", 0);
        illeggibile.leggibile = false;
        QTest::newRow("unreadable last") << int(ColSchede) << riga("B", 0) << illeggibile;
    }
    void ordine()
    {
        QFETCH(int, colonna);
        QFETCH(Riga, prima);
        QFETCH(Riga, dopo);
        QVERIFY(Confronta(prima, dopo, colonna) < 0);
        QVERIFY(Confronta(dopo, prima, colonna) > 0);
        QCOMPARE(Confronta(prima, prima, colonna), 0);
    }

    void filtro()
    {
        QVERIFY(Passa(riga("Rossi Mario", 1), QStringLiteral("ROSSI")));
        QVERIFY(Passa(riga("Rossi Mario", 1), QStringLiteral(" mario ")));
        QVERIFY(Passa(riga("Rossi Mario", 1), QString()));
        QVERIFY(!Passa(riga("Rossi Mario", 1), QStringLiteral("Bianchi")));
        QVERIFY(Passa(riga("Niccolò", 1), QStringLiteral("NICCOLò")));
        QVERIFY(!Passa(riga("Niccolò", 1), QStringLiteral("NICCOLÒ"))); // ASCII letters only
    }
};

QTEST_GUILESS_MAIN(TestPanoramica)
#include "tst_panoramica.moc"
