/*
 * Exercises the diary file layer through a Qt Test class. Each test opens a file with ApriSchede
 * or ApriSchedeInLettura, reads, appends or overwrites fixed-size records, and closes it with
 * ChiudiSchede before checking the bytes on disk with QFile. recordFor builds records from a sheet
 * holding only a patient name. writeBytes plants raw bytes, so tests can also leave incomplete
 * tails. init gives every test a new file name in one temporary folder kept for the whole run.
 * Other programs are imitated with flock on a second descriptor or with a shell process holding
 * the lock.
 */
#include "data/Archivio.h"

#include "common/FileInsoliti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Every other field is left as TScheda default-constructs it; the tests compare only Paziente
// after decoding.
QByteArray recordFor(const QString& name)
{
    TScheda s;
    s[Paziente] = name;
    return CodificaScheda(s);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On failure QVERIFY returns from this helper alone, so the calling test carries on with
    // whatever was written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // m_dir lives for the whole run, so the counter gives each test, and each data row, its
        // own file; the space in the name keeps paths with spaces covered.
        m_path = m_dir.filePath(QStringLiteral("diario %1.dia").arg(++m_n));
    }
    void openingCreatesMissingFileEmpty();
    void openingNeverEmptiesExistingFile();
    void appendThenReadBack();
    void overwriteKeepsCount();
    void incompleteTailIsIgnoredThenOverwritten();
    void readingPastTheEndFails();
    void blockReads();
    void writingBeyondTheEndIsRefused();
    void readingAloneLeavesTheFileAsItIs();
    void openFailures_data();
    void openFailures();
    void oddFilesInPlaceOfTheDiary_data();
    void oddFilesInPlaceOfTheDiary();
    void lockHeldByAnotherProgram_data();
    void lockHeldByAnotherProgram();
    void diaryTooLargeForTheMemory();

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_n = 0;
};

void TestArchivio::openingCreatesMissingFileEmpty()
{
    // On a missing file, opening for reading and writing creates it with zero records, and closing
    // leaves it at zero bytes.
    auto f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 0);
    ChiudiSchede(*f);
    QVERIFY(QFile::exists(m_path));
    QCOMPARE(QFile(m_path).size(), 0);
}

void TestArchivio::openingNeverEmptiesExistingFile()
{
    writeBytes(m_path, recordFor(QStringLiteral("Uno")) + recordFor(QStringLiteral("Due")));
    auto f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 2);
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 1))[Paziente], QStringLiteral("Due"));
    // Reading record 1 leaves posizione on the record after it, 2.
    QCOMPARE(f->posizione, 2);
    ChiudiSchede(*f);
}

void TestArchivio::appendThenReadBack()
{
    auto f = ApriSchede(m_path);
    // AccodaScheda returns the new count of records: 1 after the first append, 2 after the second.
    QCOMPARE(AccodaScheda(*f, recordFor(QStringLiteral("Uno"))), 1);
    QCOMPARE(AccodaScheda(*f, recordFor(QStringLiteral("Due"))), 2);
    ChiudiSchede(*f);
    f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 2);
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 0))[Paziente], QStringLiteral("Uno"));
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 1))[Paziente], QStringLiteral("Due"));
    ChiudiSchede(*f);
    // Two records and nothing else: the file carries no header or padding.
    QCOMPARE(QFile(m_path).size(), 2 * kDimensioneScheda);
}

void TestArchivio::overwriteKeepsCount()
{
    writeBytes(
        m_path, recordFor(QStringLiteral("Uno")) + recordFor(QStringLiteral("Due")) + recordFor(QStringLiteral("Tre")));
    auto f = ApriSchede(m_path);
    ScriviScheda(*f, 1, recordFor(QStringLiteral("Nuovo")));
    // Overwriting record 1 of 3 moves posizione past it, to 2, as a read would, and leaves the
    // count at 3.
    QCOMPARE(f->posizione, 2);
    ChiudiSchede(*f);
    f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 3);
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 1))[Paziente], QStringLiteral("Nuovo"));
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 2))[Paziente], QStringLiteral("Tre"));
    ChiudiSchede(*f);
}

void TestArchivio::incompleteTailIsIgnoredThenOverwritten()
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i)
        bytes += recordFor(QStringLiteral("Scheda %1").arg(i + 1));
    // Three whole records followed by 100 bytes that are not a record: an incomplete tail.
    writeBytes(m_path, bytes + QByteArray(100, 'x'));
    auto f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 3);
    // Index 3 would start in the 100-byte tail, so it is out of range.
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiScheda(*f, 3));
    // Appending counts only whole records: the fourth record starts where the tail begins.
    QCOMPARE(AccodaScheda(*f, recordFor(QStringLiteral("Quarta"))), 4);
    ChiudiSchede(*f);
    // 8720 = 4 × 2180 bytes, so the fourth record starts at byte 6540 and covers the 100 leftover
    // bytes; nothing of the tail remains past it.
    QCOMPARE(QFile(m_path).size(), 8720);
    f = ApriSchede(m_path);
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 3))[Paziente], QStringLiteral("Quarta"));
    ChiudiSchede(*f);
}

void TestArchivio::readingPastTheEndFails()
{
    writeBytes(m_path, recordFor(QStringLiteral("Uno")));
    auto f = ApriSchede(m_path);
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiScheda(*f, 1));
    // Negative indexes are refused, as are indexes at or past the count.
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiScheda(*f, -1));
    ChiudiSchede(*f);
}

void TestArchivio::blockReads()
{
    // Several records in one read, from any position; a block that runs past the last complete
    // record (an incomplete tail included) fails rather than handing back a partial one.
    writeBytes(m_path,
        recordFor(QStringLiteral("Uno")) + recordFor(QStringLiteral("Due")) + recordFor(QStringLiteral("Tre"))
            + QByteArray(100, 'x'));
    auto f = ApriSchede(m_path);
    QByteArray blocco(3 * kDimensioneScheda, Qt::Uninitialized);
    // Reads records 1 and 2; only the first 2 × kDimensioneScheda bytes of blocco are filled.
    LeggiSchede(*f, 1, 2, blocco.data());
    QCOMPARE(DecodificaScheda(blocco.left(kDimensioneScheda))[Paziente], QStringLiteral("Due"));
    QCOMPARE(DecodificaScheda(blocco.mid(kDimensioneScheda, kDimensioneScheda))[Paziente], QStringLiteral("Tre"));
    // After a block read, posizione stands after the last record read: 1 + 2 = 3.
    QCOMPARE(f->posizione, 3);
    LeggiSchede(*f, 0, 3, blocco.data());
    QCOMPARE(DecodificaScheda(blocco.left(kDimensioneScheda))[Paziente], QStringLiteral("Uno"));
    QCOMPARE(DecodificaScheda(blocco.mid(2 * kDimensioneScheda))[Paziente], QStringLiteral("Tre"));
    // Records 2 and 3 are asked for, but record 3 would lie in the tail, so the whole read fails.
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiSchede(*f, 2, 2, blocco.data()));
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiSchede(*f, -1, 1, blocco.data()));
    ChiudiSchede(*f);
}

void TestArchivio::writingBeyondTheEndIsRefused()
{
    // A gap would read as empty sheets; nothing the program does writes past the end.
    auto f = ApriSchede(m_path);
    // The file is empty, so writing at index 1 would leave record 0 as a gap.
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ScriviScheda(*f, 1, recordFor(QStringLiteral("X"))));
    // Ten bytes are not a whole record and are refused even at index 0, the end of the empty file.
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ScriviScheda(*f, 0, QByteArray(10, 'x')));
    ChiudiSchede(*f);
    // Neither refused write left any bytes behind.
    QCOMPARE(QFile(m_path).size(), 0);
}

void TestArchivio::readingAloneLeavesTheFileAsItIs()
{
    // Opened for reading alone, a diary is read as always, under the shared lock, and a write is
    // refused before it could take the exclusive lock that would keep everyone else off the diary.
    const QByteArray bytes = recordFor(QStringLiteral("Uno")) + recordFor(QStringLiteral("Due")) + QByteArray(100, 'x');
    writeBytes(m_path, bytes);
    auto f = ApriSchedeInLettura(m_path);
    QCOMPARE(NumeroSchede(*f), 2);
    QByteArray blocco(2 * kDimensioneScheda, Qt::Uninitialized);
    LeggiSchede(*f, 0, 2, blocco.data());
    QCOMPARE(DecodificaScheda(blocco.mid(kDimensioneScheda))[Paziente], QStringLiteral("Due"));
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 0))[Paziente], QStringLiteral("Uno"));
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiScheda(*f, 2));
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ScriviScheda(*f, 0, recordFor(QStringLiteral("Nuovo"))));
    QVERIFY_THROWS_EXCEPTION(ArchivioError, AccodaScheda(*f, recordFor(QStringLiteral("Nuovo"))));
    // A second descriptor stands in for another program: flock locks belong to each open file
    // description, so this one competes with the diary's own lock even within this process.
    const int altro = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(altro >= 0);
    QCOMPARE(::flock(altro, LOCK_SH | LOCK_NB), 0); // another reader may read along
    ::flock(altro, LOCK_UN);
    // The exclusive attempt fails only because the diary, open for reading alone, holds its shared
    // lock until closed.
    QCOMPARE(::flock(altro, LOCK_EX | LOCK_NB), -1); // a writer waits for the reader
    ChiudiSchede(*f);
    // Closing released the shared lock.
    QCOMPARE(::flock(altro, LOCK_EX | LOCK_NB), 0);
    ::close(altro);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are as written, the 100-byte tail included: reading alone neither trims nor
    // rewrites the file.
    QCOMPARE(file.readAll(), bytes);
}

void TestArchivio::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("path of 260 characters") << "long";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("missing parent folder") << "noparent";
    QTest::newRow("missing file, reading alone") << "missing";
}

void TestArchivio::openFailures()
{
    QFETCH(QString, kind);
    QString path = m_path;
    if (kind == QLatin1String("long")) {
        path = m_dir.path() + QLatin1Char('/');
        // The name is padded with 'a' so the whole path, with the four characters of .dia, is
        // exactly 260 long; with a folder path of 30 characters plus the slash, 225 a's are added.
        path += QString(260 - path.size() - 4, QLatin1Char('a')) + QStringLiteral(".dia");
        QCOMPARE(path.size(), 260);
    } else if (kind == QLatin1String("folder")) {
        // A folder, not a file, now stands at the diary's path.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("noparent")) {
        // The parent folder of this path does not exist inside the temporary folder.
        path = m_dir.filePath(QStringLiteral("missing/x.dia"));
    }
    // Opening for reading and writing creates a missing file; opening for reading alone never does.
    if (kind != QLatin1String("missing"))
        QVERIFY_THROWS_EXCEPTION(ArchivioError, ApriSchede(path));
    // Reading alone fails on every kind, the missing file included.
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ApriSchedeInLettura(path));
    // Except for the folder made above, no failed opening leaves anything at the path.
    if (kind != QLatin1String("folder"))
        QVERIFY(!QFileInfo::exists(path));
}

// Registers the enum with the meta-type system, so QTest can keep it in a data column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(insoliti::Tipo)

void TestArchivio::oddFilesInPlaceOfTheDiary_data()
{
    QTest::addColumn<insoliti::Tipo>("tipo");
    QTest::addColumn<bool>("apribile");
    // apribile says whether the diary may be opened at all; only the link that stays within the
    // diary's folder may.
    QTest::newRow("FIFO") << insoliti::Tipo::Fifo << false;
    QTest::newRow("link to /dev/zero") << insoliti::Tipo::LinkDevZero << false;
    QTest::newRow("link to another folder") << insoliti::Tipo::LinkFuori << false;
    QTest::newRow("link to a missing file elsewhere") << insoliti::Tipo::LinkMancante << false;
    QTest::newRow("link within the folder") << insoliti::Tipo::LinkDentro << true;
}

void TestArchivio::oddFilesInPlaceOfTheDiary()
{
    // Only a regular file is a diary, and a diary is never written through a link out of its
    // folder: someone else's file would be overwritten.
    QFETCH(insoliti::Tipo, tipo);
    QFETCH(bool, apribile);
    QTemporaryDir altrove;
    const QByteArray uno = recordFor(QStringLiteral("Uno"));
    // crea puts the odd file at m_path, with any outside target in altrove and uno as the content
    // of whatever file a link leads to.
    QVERIFY(insoliti::crea(tipo, m_path, altrove.path(), uno));
    if (!apribile) {
        QVERIFY_THROWS_EXCEPTION(ArchivioError, ApriSchede(m_path));
        QVERIFY_THROWS_EXCEPTION(ArchivioError, ApriSchedeInLettura(m_path));
        QDir cartellaAltrove(altrove.path());
        // Only the pre-existing target of LinkFuori may be in altrove. For every other kind, the
        // empty listing shows that no opening created a file through the link, including for the
        // missing target.
        QCOMPARE(cartellaAltrove.entryList(QDir::Files),
            tipo == insoliti::Tipo::LinkFuori ? QStringList { QStringLiteral("bersaglio") } : QStringList {});
        if (tipo == insoliti::Tipo::LinkFuori) {
            QFile bersaglio(insoliti::bersaglio(altrove.path()));
            QVERIFY(bersaglio.open(QIODevice::ReadOnly));
            // The outside file still holds just its one record: nothing was written through the
            // link.
            QCOMPARE(bersaglio.readAll(), uno);
        }
        return;
    }
    auto lettura = ApriSchedeInLettura(m_path);
    QCOMPARE(NumeroSchede(*lettura), 1);
    QCOMPARE(LeggiScheda(*lettura, 0), uno);
    ChiudiSchede(*lettura);
    auto f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 1);
    AccodaScheda(*f, recordFor(QStringLiteral("Due")));
    ChiudiSchede(*f);
    // The append went through the link to m_path with .vero added, the file the link leads to,
    // which now holds two records.
    QCOMPARE(QFile(m_path + QStringLiteral(".vero")).size(), 2 * kDimensioneScheda);
}

void TestArchivio::lockHeldByAnotherProgram_data()
{
    QTest::addColumn<QString>("blocco"); // how the other program holds the diary
    QTest::addColumn<bool>("scrittura");
    QTest::addColumn<bool>("riesce");
    QTest::addColumn<bool>("inLettura"); // opened for reading alone
    // blocco is the flock option the other program uses, -x exclusive and -s shared; scrittura
    // picks a write over a read; riesce is whether the action completes. Only reading under a
    // shared lock succeeds.
    QTest::newRow("writing, held for writing") << "-x" << true << false << false;
    QTest::newRow("writing, held for reading") << "-s" << true << false << false;
    QTest::newRow("reading, held for writing") << "-x" << false << false << false;
    QTest::newRow("reading, held for reading") << "-s" << false << true << false;
    QTest::newRow("reading alone, held for writing") << "-x" << false << false << true;
    QTest::newRow("reading alone, held for reading") << "-s" << false << true << true;
}

void TestArchivio::lockHeldByAnotherProgram()
{
    QFETCH(QString, blocco);
    QFETCH(bool, scrittura);
    QFETCH(bool, riesce);
    QFETCH(bool, inLettura);
    const QByteArray before = recordFor(QStringLiteral("Uno")) + recordFor(QStringLiteral("Due"));
    writeBytes(m_path, before);
    // Another program holds the diary for half a minute.
    QProcess holder;
    // `flock -x|-s <path> sleep 30`, with the lock held by the sleeping process itself, so that
    // ending it ends the lock.
    holder.start(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("exec 9<>\"$0\" && flock %1 9 && exec sleep 30").arg(blocco), m_path });
    if (!holder.waitForStarted())
        QSKIP("the flock tool is not available");
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // Polls until an exclusive attempt fails, that is until the other program holds its lock. Each
    // successful probe is released at once, and the holder must not have finished meanwhile.
    while (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        QVERIFY(!holder.waitForFinished(10));
    }
    ::close(fd);

    // Opening is outside the try, so it must succeed whatever lock the other program holds; any
    // refusal has to come from the read, the write or the close inside.
    auto f = inLettura ? ApriSchedeInLettura(m_path) : ApriSchede(m_path);
    bool done = false;
    try {
        if (scrittura) {
            ScriviScheda(*f, 0, recordFor(QStringLiteral("Nuovo")));
        } else {
            QCOMPARE(NumeroSchede(*f), 2);
            QCOMPARE(DecodificaScheda(LeggiScheda(*f, 1))[Paziente], QStringLiteral("Due"));
        }
        ChiudiSchede(*f);
        done = true;
    } catch (const ArchivioError&) {
    }
    // The action ended while the other program still held the diary: it did not wait for it.
    QVERIFY(!holder.waitForFinished(0));
    // Killing the sleeping process ends the lock, since the lock lives on its descriptor.
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(done, riesce);
    // A thrown action skipped ChiudiSchede; resetting drops the handle before the file is read
    // back.
    f.reset();
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // In every row the file is unchanged: the write rows never succeed, so no record was replaced.
    QCOMPARE(file.readAll(), before);
}

void TestArchivio::diaryTooLargeForTheMemory()
{
    // A damaged or sparse file of a terabyte: 504 million records, which no list could hold.
    QFile big(m_path);
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Resizing to 2^40 bytes makes a sparse file, which takes no room on disk where the file
    // system allows it.
    if (!big.resize(qint64(1) << 40))
        QSKIP("the file system does not take a sparse file of 1 TB");
    big.close();
    auto f = ApriSchede(m_path);
    const qint64 n = NumeroSchede(*f);
    // The count is the size divided by the record size: 2^40 / 2180, about 504 million.
    QCOMPARE(n, (qint64(1) << 40) / kDimensioneScheda);
    // At 512 bytes each, that many records are refused, and even 2^31 records of one byte each are
    // refused.
    QVERIFY_THROWS_EXCEPTION(ArchivioTroppoGrande, ControllaMemoriaSchede(n, 512));
    QVERIFY_THROWS_EXCEPTION(ArchivioTroppoGrande, ControllaMemoriaSchede(qint64(1) << 31, 1));
    ControllaMemoriaSchede(100000, 512); // an ordinary diary of a hundred thousand sheets
    ChiudiSchede(*f);
    // Removing now frees the huge file before the next test, instead of at the end of the run when
    // m_dir goes.
    QVERIFY(QFile::remove(m_path));
}

QTEST_APPLESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
