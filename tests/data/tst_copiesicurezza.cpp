// The daily copies of a diary: the gzip files, one a day, the days kept, the list of copies and
// the restore as a new diary.
#include "common/Campioni.h"
#include "data/CopieSicurezza.h"
#include "data/Scheda.h"
#include "platform/Failure.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace copie;

namespace {

// A diary of n days from 02/01/2024; on day k the weight is 70,40 kg plus k % 10 kg.
QByteArray diario(int n)
{
    // Day k runs from 1 to n, so diario(5) ends on 06/01/2024 with a weight of 70.4 + 5 = 75.4 kg,
    // which the list test reads as 75,40.
    return campioni::diario(1, n,
        [](int k) { return campioni::Scheda().giorno(k).data(QDate(2024, 1, 1).addDays(k)).peso(70.4 + k % 10); });
}

// Decompresses in memory through decomprimi, whose sink appends each chunk and returns true to go
// on. *ok is decomprimi's result; out may hold part of the data when it is false, and then no
// caller compares it.
QByteArray gunzip(const QByteArray& gz, bool* ok)
{
    QByteArray out;
    QBuffer in;
    in.setData(gz);
    in.open(QIODevice::ReadOnly);
    *ok = decomprimi(
        in,
        [&](const char* d, qint64 n) {
            out.append(d, n);
            return true;
        },
        qint64(1) << 30);
    return out;
}

} // namespace

// Each test runs in a fresh temporary folder whose name has spaces, made by init and removed by
// cleanup. The diary there is always Rossi.dia, and its copies are found through cartellaCopie and
// nomeCopia.
class TestCopieSicurezza : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_dir.reset(); }

    void gzipRoundTrip_data();
    void gzipRoundTrip();
    void damagedGzipIsRefused_data();
    void damagedGzipIsRefused();
    void plainGunzipGivesTheDiaryBack();
    void oneCopyADayWithItsProfile();
    void theMostRecentDaysAreKept();
    void aMissingDiaryIsCopiedEmpty();
    void aCopyThatCannotBeWrittenLeavesNothing();
    void listShowsSheetsAndUnreadableCopies();
    void restoreMakesANewDiary();
    void restoreNameClashGetsANumber();
    void restoreOfADamagedCopyLeavesNothing();

private:
    // The path ends in a slash, so file names are appended directly.
    QString cartella() const { return m_dir->path() + QLatin1Char('/'); }
    QString fileDiario() const { return cartella() + QStringLiteral("Rossi.dia"); }
    // Path of the compressed copy made for day d, inside the folder of copies of Rossi.
    QString copia(const QDate& d) const
    {
        return cartellaCopie(cartella(), QStringLiteral("Rossi")) + '/' + nomeCopia(d);
    }

    // Held by pointer so each test gets its own folder: reset in cleanup removes it before init
    // makes the next one.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCopieSicurezza::init()
{
    // QTemporaryDir fills in XXXXXX to make the name unique.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/cartella con spazi XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void TestCopieSicurezza::gzipRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows cover an empty input, a single record, a three-year diary of 1095 records and
    // random bytes.
    QTest::newRow("vuoto") << QByteArray();
    QTest::newRow("una scheda") << diario(1);
    // Many blocks of input and of output, and bytes that do not compress.
    QTest::newRow("tre anni") << diario(3 * 365);
    QByteArray noise(300 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same noise on every run; fillRange fills 300 × 1024 / 4 = 76800 words
    // of 32 bits, the whole array.
    QRandomGenerator rng(7);
    rng.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("rumore") << noise;
}

void TestCopieSicurezza::gzipRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QByteArray gz;
    QBuffer out(&gz);
    out.open(QIODevice::WriteOnly);
    // comprimi reads all of in and writes the gzip stream to out, here into gz through the buffer.
    QVERIFY(comprimi(in, out));
    // Every gzip stream starts with the magic bytes 1f 8b.
    QCOMPARE(gz.left(2), QByteArray("\x1f\x8b"));
    bool ok = false;
    // The round trip must give back the same bytes, empty input included, and report success.
    QCOMPARE(gunzip(gz, &ok), bytes);
    QVERIFY(ok);
}

void TestCopieSicurezza::damagedGzipIsRefused_data()
{
    // One valid stream of 40 records, from which the damaged rows are cut or altered.
    QByteArray gz;
    {
        QBuffer in;
        in.setData(diario(40));
        in.open(QIODevice::ReadOnly);
        QBuffer out(&gz);
        out.open(QIODevice::WriteOnly);
        QVERIFY(comprimi(in, out));
    }
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("vuoto") << QByteArray();
    QTest::newRow("non gzip") << diario(1);
    // The gzip trailer is 8 bytes, so cutting 9 removes it and the last byte of the compressed
    // data.
    QTest::newRow("troncato") << gz.left(gz.size() - 9);
    // The fixed gzip header is 10 bytes: this row has a header and no data.
    QTest::newRow("solo intestazione") << gz.left(10);
    QByteArray flipped = gz;
    // XOR with 0x55 flips four bits of the middle byte, inside the compressed data.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    QTest::newRow("byte alterato") << flipped;
    QByteArray crc = gz;
    // The trailer opens with the four-byte CRC-32, so size - 6 is its third byte; one flipped bit
    // must fail the check.
    crc[crc.size() - 6] = char(crc[crc.size() - 6] ^ 1);
    QTest::newRow("crc errato") << crc;
    // Bytes after a complete stream are refused rather than ignored.
    QTest::newRow("dati in coda") << gz + "coda";
}

void TestCopieSicurezza::damagedGzipIsRefused()
{
    QFETCH(QByteArray, bytes);
    // ok starts true, so only a reported failure passes the check.
    bool ok = true;
    gunzip(bytes, &ok);
    QVERIFY(!ok);
}

void TestCopieSicurezza::plainGunzipGivesTheDiaryBack()
{
    // Shows that a copy is an ordinary gzip file that the standard tool reads back byte for byte.
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    if (gzip.isEmpty())
        QSKIP("gzip is not installed");
    const QByteArray before = diario(30);
    QVERIFY(scriviFile(fileDiario(), before));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::Fatta);
    QProcess p;
    // -d decompresses and -c writes the result to standard output, which is read whole below.
    p.start(gzip, { QStringLiteral("-dc"), copia(QDate(2024, 12, 9)) });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), before);
}

void TestCopieSicurezza::oneCopyADayWithItsProfile()
{
    const QDate day(2024, 12, 9);
    QVERIFY(scriviFile(fileDiario(), diario(3)));
    // The profile beside the diary, with the same name and .ini, is copied along with it.
    QVERIFY(scriviFile(cartella() + QStringLiteral("Rossi.ini"), "[Dati Personali]\r\nNome=Rossi Maria\r\n"));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), day), EsitoCopia::Fatta);
    // Later in the day the diary has changed: the copy keeps the morning's diary.
    QVERIFY(scriviFile(fileDiario(), diario(4)));
    // The morning's file stays, holding diario(3), and no second copy is made that day.
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), day), EsitoCopia::GiaPresente);
    bool ok = false;
    QCOMPARE(gunzip(contenuto(copia(day)), &ok), diario(3));
    QVERIFY(ok);
    const QString dir = cartellaCopie(cartella(), QStringLiteral("Rossi"));
    QCOMPARE(
        contenuto(dir + QStringLiteral("/2024-12-09.ini")), QByteArray("[Dati Personali]\r\nNome=Rossi Maria\r\n"));
    // Hidden files are listed too, so no temporary file may be left beside the two copies.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList { "2024-12-09.dia.gz", "2024-12-09.ini" }));

    // The next day a new copy is made from the diary as it then is, four records.
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), day.addDays(1)), EsitoCopia::Fatta);
    QCOMPARE(gunzip(contenuto(copia(day.addDays(1))), &ok), diario(4));
}

void TestCopieSicurezza::theMostRecentDaysAreKept()
{
    // Days with a copy, not calendar days: a gap of a week changes nothing.
    QVERIFY(scriviFile(fileDiario(), diario(1)));
    QVERIFY(scriviFile(cartella() + QStringLiteral("Rossi.ini"), "[Dati Personali]\r\n"));
    QList<QDate> days;
    for (int k = 0; k < kGiorniConservati; ++k)
        days << QDate(2024, 11, 1).addDays(k < 7 ? k : k + 7);
    for (const QDate& d : days)
        QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), d), EsitoCopia::Fatta);
    const QString dir = cartellaCopie(cartella(), QStringLiteral("Rossi"));
    // Exactly kGiorniConservati copies so far; none has been removed yet.
    QCOMPARE(QDir(dir).entryList({ "*.dia.gz" }, QDir::Files).size(), kGiorniConservati);
    // A file of the user's own in the folder is left alone.
    QVERIFY(scriviFile(dir + QStringLiteral("/appunti.txt"), "mie note"));

    const QDate next = days.last().addDays(1);
    // One copy over the limit: the oldest day goes, both its gz and its profile, and every other
    // file stays.
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), next), EsitoCopia::Fatta);
    QVERIFY(!QFile::exists(copia(days.first())));
    QVERIFY(!QFile::exists(dir + '/' + days.first().toString("yyyy-MM-dd") + ".ini"));
    QVERIFY(QFile::exists(copia(days[1])));
    QVERIFY(QFile::exists(copia(next)));
    QVERIFY(QFile::exists(dir + QStringLiteral("/appunti.txt")));
    QCOMPARE(QDir(dir).entryList({ "*.dia.gz" }, QDir::Files).size(), kGiorniConservati);
    // ElencoCopie lists the newest day first.
    QCOMPARE(ElencoCopie(cartella(), QStringLiteral("Rossi")).first().giorno, next);
}

void TestCopieSicurezza::aMissingDiaryIsCopiedEmpty()
{
    // With no diary, the copy is of an empty diary: readable, with zero sheets, and the diary
    // itself is not created.
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::Fatta);
    const QList<Copia> list = ElencoCopie(cartella(), QStringLiteral("Rossi"));
    QCOMPARE(list.size(), 1);
    QVERIFY(list[0].leggibile);
    QCOMPARE(list[0].schede, 0);
    QVERIFY(!QFile::exists(fileDiario()));
}

void TestCopieSicurezza::aCopyThatCannotBeWrittenLeavesNothing()
{
    QVERIFY(scriviFile(fileDiario(), diario(2)));
    // A file where the folder of copies should be: no copy can be made, whoever runs the test.
    QVERIFY(scriviFile(cartella() + kCartellaCopie, "non una cartella"));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::NonRiuscita);
    // The failure leaves no copy, and the diary as it was.
    QVERIFY(!HaCopie(cartella(), QStringLiteral("Rossi")));
    QCOMPARE(contenuto(fileDiario()), diario(2));

    // A diary that is not a regular file is not read.
    QVERIFY(QFile::remove(cartella() + kCartellaCopie));
    QVERIFY(QFile::remove(fileDiario()));
    // A folder named Rossi.dia takes the diary's place.
    QVERIFY(QDir(cartella()).mkdir(QStringLiteral("Rossi.dia")));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::NonRiuscita);
    // Nor is a file far larger than any diary (sparse: it takes no room on the disk).
    QVERIFY(QDir(cartella()).rmdir(QStringLiteral("Rossi.dia")));
    QFile huge(fileDiario());
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // 600 MiB, sparse, so the file is large in size but does not fill the disk.
    QVERIFY(huge.resize(qint64(600) * 1024 * 1024));
    huge.close();
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::NonRiuscita);
    const QString dir = cartellaCopie(cartella(), QStringLiteral("Rossi"));
    // None of the three failures left a file, hidden or not, among the copies.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestCopieSicurezza::listShowsSheetsAndUnreadableCopies()
{
    QVERIFY(scriviFile(fileDiario(), diario(3)));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 7)), EsitoCopia::Fatta);
    // Five records plus bytes that are not a whole record.
    QVERIFY(scriviFile(fileDiario(), diario(5) + "parte di una scheda"));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 8)), EsitoCopia::Fatta);
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::Fatta);
    const QByteArray good = contenuto(copia(QDate(2024, 12, 9)));
    // The newest copy is cut to half its bytes, so it can no longer be read.
    QVERIFY(scriviFile(copia(QDate(2024, 12, 9)), good.left(good.size() / 2)));
    QVERIFY(HaCopie(cartella(), QStringLiteral("Rossi")));
    // A name with no copies gives false.
    QVERIFY(!HaCopie(cartella(), QStringLiteral("Verdi")));

    const QList<Copia> list = ElencoCopie(cartella(), QStringLiteral("Rossi"));
    // Three copies, newest first; the damaged one is still listed, marked as not readable.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0].giorno, QDate(2024, 12, 9));
    QVERIFY(!list[0].leggibile);
    QCOMPARE(list[1].giorno, QDate(2024, 12, 8));
    QVERIFY(list[1].leggibile);
    // The incomplete tail is not counted: five sheets.
    QCOMPARE(list[1].schede, 5);
    QCOMPARE(list[1].dataUltima, QStringLiteral("06/01/2024"));
    // The last sheet is day 5: 1 January plus 5 days, and a weight of 70.40 + 5 = 75.40, written
    // with a comma.
    QCOMPARE(list[1].pesoUltimo, QStringLiteral("75,40"));
    QCOMPARE(list[2].schede, 3);
    // The copy of 7 December holds three sheets, the last on 04/01/2024.
    QCOMPARE(list[2].dataUltima, QStringLiteral("04/01/2024"));
}

void TestCopieSicurezza::restoreMakesANewDiary()
{
    const QByteArray ini = "[Dati Personali]\r\nNome=Rossi Maria\r\n";
    QVERIFY(scriviFile(fileDiario(), diario(3)));
    QVERIFY(scriviFile(cartella() + QStringLiteral("Rossi.ini"), ini));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::Fatta);
    QVERIFY(scriviFile(fileDiario(), diario(6)));
    // Both files change after the copy, so the checks below can tell the copy's contents from the
    // current ones.
    QVERIFY(scriviFile(cartella() + QStringLiteral("Rossi.ini"), "[Dati Personali]\r\nNome=Altro\r\n"));

    const QString nuovo
        = RipristinaCopia(cartella(), QStringLiteral("Rossi"), ElencoCopie(cartella(), "Rossi").first());
    // The new name is the diary's name with the copy's day written as dd-MM-yyyy.
    QCOMPARE(nuovo, QStringLiteral("Rossi (copia del 09-12-2024)"));
    QCOMPARE(contenuto(cartella() + nuovo + ".dia"), diario(3));
    QCOMPARE(contenuto(cartella() + nuovo + ".ini"), ini);
    // The current diary is left untouched.
    QCOMPARE(contenuto(fileDiario()), diario(6));
}

void TestCopieSicurezza::restoreNameClashGetsANumber()
{
    QVERIFY(scriviFile(fileDiario(), diario(2)));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::Fatta);
    const Copia c = ElencoCopie(cartella(), QStringLiteral("Rossi")).first();
    // A profile left by a deleted diary of that name counts as taken too.
    QVERIFY(scriviFile(cartella() + QStringLiteral("Rossi (copia del 09-12-2024).ini"), "[Dati Personali]\r\n"));
    QCOMPARE(
        RipristinaCopia(cartella(), QStringLiteral("Rossi"), c), QStringLiteral("Rossi (copia del 09-12-2024) (2)"));
    // Each further restore takes the next free number.
    QCOMPARE(
        RipristinaCopia(cartella(), QStringLiteral("Rossi"), c), QStringLiteral("Rossi (copia del 09-12-2024) (3)"));
    QCOMPARE(contenuto(cartella() + QStringLiteral("Rossi (copia del 09-12-2024) (3).dia")), diario(2));
    // The stray profile was not overwritten.
    QCOMPARE(
        contenuto(cartella() + QStringLiteral("Rossi (copia del 09-12-2024).ini")), QByteArray("[Dati Personali]\r\n"));
}

void TestCopieSicurezza::restoreOfADamagedCopyLeavesNothing()
{
    QVERIFY(scriviFile(fileDiario(), diario(40)));
    QVERIFY(scriviFile(cartella() + QStringLiteral("Rossi.ini"), "[Dati Personali]\r\n"));
    QCOMPARE(CopiaDelGiorno(cartella(), fileDiario(), QDate(2024, 12, 9)), EsitoCopia::Fatta);
    const Copia c = ElencoCopie(cartella(), QStringLiteral("Rossi")).first();
    const QByteArray good = contenuto(c.file);
    // Cutting the last 20 bytes removes the trailer and part of the data.
    QVERIFY(scriviFile(c.file, good.left(good.size() - 20)));
    const QStringList before = QDir(cartella()).entryList(QDir::Files | QDir::Hidden);
    // The restore throws, and the folder, hidden files included, lists just what it did before: no
    // half-made diary or profile.
    QVERIFY_THROWS_EXCEPTION(pesalibro::Failure, RipristinaCopia(cartella(), QStringLiteral("Rossi"), c));
    QCOMPARE(QDir(cartella()).entryList(QDir::Files | QDir::Hidden), before);
}

QTEST_GUILESS_MAIN(TestCopieSicurezza)
#include "tst_copiesicurezza.moc"
