// The overview's rows: what each column reads from a diary file, for a normal, an empty, a damaged
// and an unreadable diary, for odd files in a diary's place and for a diary another program holds;
// the order of numbers and dates; the filter over the names.
#include "data/Archivio.h"
#include "data/Panoramica.h"
#include "data/Scheda.h"

#include "common/FileInsoliti.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
                                        "-0,10", "31,11", "49" };
        // Younger than 30 days: the change since its first weighing, 87,60 on 25/01.
        QTest::newRow("three weeks") << "Giovane.dia"
                                     << QStringList { "Giovane", "21", "25/01/2025", "14/02/2025", "85,60", "75,00",
                                            "10,60", "-2,00", "29,62", "6" };
        // The first weighing with a weight and a date that can be read: 80,00 on 03/02.
        QTest::newRow("young, gaining, unreadable first sheets")
            << "Ingrassa.dia"
            << QStringList { "Ingrassa", "5", "01/02/2025", "12/02/2025", "81,50", "75,00", "6,50", "+1,50", "28,20",
                   "8" };
        // A weighing older than 30 days counts before the first one within them: 90,00 on 01/12.
        QTest::newRow("gap, an older weighing") << "Lacuna.dia"
                                                << QStringList { "Lacuna", "3", "01/12/2024", "14/02/2025", "86,00",
                                                       "75,00", "11,00", "-4,00", "29,76", "6" };
        // No weighing on an earlier day than the last sheet: no change to show.
        QTest::newRow("one day only") << "Stesso giorno.dia"
                                      << QStringList { "Stesso giorno", "2", "14/02/2025", "14/02/2025", "85,60",
                                             "75,00", "10,60", "", "29,62", "6" };
        QTest::newRow("one sheet") << "Uno.dia"
                                   << QStringList { "Uno", "1", "14/02/2025", "14/02/2025", "85,60", "75,00", "10,60",
                                          "", "29,62", "6" };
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
        QVERIFY(scrivi(percorso(QStringLiteral("Giovane.dia")), sei.mid(24)));
        QVERIFY(scrivi(percorso(QStringLiteral("Ingrassa.dia")),
            { foglio("01/02/2025", "ottanta"), foglio("32/01/2025", "70,00"), foglio("03/02/2025", "80,00"),
                foglio("10/02/2025", "81,00"), foglio("12/02/2025", "81,50") }));
        QVERIFY(scrivi(percorso(QStringLiteral("Lacuna.dia")),
            { foglio("01/12/2024", "90,00"), foglio("01/02/2025", "88,00"), foglio("14/02/2025", "86,00") }));
        QVERIFY(
            scrivi(percorso(QStringLiteral("Stesso giorno.dia")), { foglio("14/02/2025", "85,00"), sei.constLast() }));
        QVERIFY(scrivi(percorso(QStringLiteral("Uno.dia")), { sei.constLast() }));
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

    // Only a regular file in the folder is read, never created: a pipe would wait for a writer, a
    // device would never end, a link out of the folder is not one of the folder's diaries.
    void soloFileRegolari_data()
    {
        QTest::addColumn<int>("tipo"); // an insoliti::Tipo, or -1 for no file at all
        QTest::addColumn<bool>("leggibile");
        QTest::newRow("missing") << -1 << false;
        QTest::newRow("FIFO") << int(insoliti::Tipo::Fifo) << false;
        QTest::newRow("folder") << int(insoliti::Tipo::Cartella) << false;
        QTest::newRow("link to /dev/zero") << int(insoliti::Tipo::LinkDevZero) << false;
        QTest::newRow("link out of the folder") << int(insoliti::Tipo::LinkFuori) << false;
        QTest::newRow("link to a missing file") << int(insoliti::Tipo::LinkMancante) << false;
        QTest::newRow("link within the folder") << int(insoliti::Tipo::LinkDentro) << true;
    }
    void soloFileRegolari()
    {
        QFETCH(int, tipo);
        QFETCH(bool, leggibile);
        QTemporaryDir altrove;
        const QString tubo = percorso(QStringLiteral("Tubo.dia"));
        const QByteArray sei = CodificaScheda(sestaSettimana().constLast());
        if (tipo >= 0)
            QVERIFY(insoliti::crea(insoliti::Tipo(tipo), tubo, altrove.path(), sei));
        const QStringList prima = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const Riga r = LeggiRiga(tubo, m_oggi);
        QCOMPARE(r.nome, QStringLiteral("Tubo"));
        QCOMPARE(r.leggibile, leggibile);
        if (leggibile)
            QCOMPARE(testi(r).mid(1, 4), (QStringList { "1", "14/02/2025", "14/02/2025", "85,60" }));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), prima);
        QCOMPARE(QDir(altrove.path()).entryList(QDir::Files),
            tipo == int(insoliti::Tipo::LinkFuori) ? QStringList { QStringLiteral("bersaglio") } : QStringList {});
    }

    // A diary another program holds: while it writes, the row waits for it at most as long as any
    // other reader, then the diary is unreadable for this look, never read half-written; the other
    // diaries are read as usual.
    void diarioInUso_data()
    {
        QTest::addColumn<QString>("azione"); // what the other program does with the lock held on $0
        QTest::addColumn<bool>("durante"); // the other program still holds the diary after the row
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("writing throughout")
            << "flock -x 9 && exec sleep 30" << true << QStringList { "Rossi", "illeggibile", "", "", "" };
        // It rewrites the whole diary, one more sheet at the end: the row waits for the whole
        // new diary instead of reading its first record alone.
        QTest::newRow("rewriting, done within the wait")
            << "flock -x 9 && truncate -s 3000 \"$0\" && sleep 0.5 && cat \"$1\" >\"$0\"" << false
            << QStringList { "Rossi", "46", "01/01/2025", "15/02/2025", "85,50" };
        QTest::newRow("reading") << "flock -s 9 && exec sleep 30" << true
                                 << QStringList { "Rossi", "45", "01/01/2025", "14/02/2025", "85,60" };
    }
    void diarioInUso()
    {
        QFETCH(QString, azione);
        QFETCH(bool, durante);
        QFETCH(QStringList, attese);
        const QList<TScheda> sei = sestaSettimana();
        const QString rossi = percorso(QStringLiteral("Rossi.dia"));
        QVERIFY(scrivi(rossi, sei));
        QVERIFY(scrivi(percorso(QStringLiteral("Nuovo")), sei + QList<TScheda> { foglio("15/02/2025", "85,50") }));
        QVERIFY(scrivi(percorso(QStringLiteral("Bianchi.dia")), sei));
        QProcess altro;
        // The lock is held by the shell's own descriptor: ending the process releases it.
        altro.start(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("exec 9<\"$0\" && ") + azione, rossi,
                percorso(QStringLiteral("Nuovo")) });
        if (!altro.waitForStarted())
            QSKIP("no shell to hold the diary");
        const int fd = ::open(QFile::encodeName(rossi).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        while (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            QVERIFY2(!altro.waitForFinished(10), altro.readAllStandardError().constData());
        }
        ::close(fd);
        QElapsedTimer tempo;
        tempo.start();
        const Riga r = LeggiRiga(rossi, m_oggi);
        const qint64 ms = tempo.elapsed();
        if (durante)
            QVERIFY(!altro.waitForFinished(0)); // the row did not wait for the other program
        if (durante && !r.leggibile) {
            // With no time left to wait, as for the later diaries of a window that already waited
            // for one, the row is given up at once.
            tempo.restart();
            QVERIFY(!LeggiRiga(rossi, m_oggi, 0).leggibile);
            QVERIFY(tempo.elapsed() < kAttesaBloccoMs);
        }
        altro.kill();
        altro.waitForFinished();
        QCOMPARE(testi(r).mid(0, 5), attese);
        if (!r.leggibile)
            QVERIFY(ms >= kAttesaBloccoMs);
        else if (durante)
            QVERIFY(ms < kAttesaBloccoMs); // readers share the diary: no wait
        const Riga bianchi = LeggiRiga(percorso(QStringLiteral("Bianchi.dia")), m_oggi);
        QCOMPARE(testi(bianchi).mid(1, 4), (QStringList { "45", "01/01/2025", "14/02/2025", "85,60" }));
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
