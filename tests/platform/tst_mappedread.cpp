// Copying a few byte ranges of many records through a memory map: the bytes copied, the files
// too short for what is asked, and a file shortened by another thread while it is being copied,
// which must end in a short copy instead of a bus error that stops the program.
#include "platform/MappedRead.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace pesalibro;

namespace {

constexpr int kRecord = 16;

// Record r holds the bytes r*16 .. r*16+15 (mod 256).
QByteArray records(int n)
{
    QByteArray b(n * kRecord, Qt::Uninitialized);
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(i & 0xFF);
    return b;
}

int writeFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class TestMappedRead : public QObject
{
    Q_OBJECT
private slots:
    void copiesOnlyTheRanges_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("expected");
        // Records 0..4 of a file of 5; a start inside the first page and past it; beyond the end.
        QTest::newRow("all") << qint64(0) << qint64(5) << int(MappedCopy::Copied);
        QTest::newRow("from the third") << qint64(2) << qint64(3) << int(MappedCopy::Copied);
        QTest::newRow("none") << qint64(3) << qint64(0) << int(MappedCopy::Copied);
        QTest::newRow("one past the end") << qint64(1) << qint64(5) << int(MappedCopy::Short);
        QTest::newRow("far past the end") << qint64(100) << qint64(1) << int(MappedCopy::Short);
    }
    void copiesOnlyTheRanges()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, count);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QByteArray file = records(5);
        const int fd = writeFile(dir.filePath(QStringLiteral("r")), file);
        QVERIFY(fd >= 0);
        const ByteRange ranges[] = { { 1, 2 }, { 10, 3 }, { 15, 1 } };
        QByteArray out(qsizetype(std::max<qint64>(count, 1)) * kRecord, 'x');
        // Two records at a time, each chunk kept where it belongs.
        QByteArray chunk(2 * kRecord, 'x');
        qint64 next = 0;
        const MappedCopy got = copyRecordRanges(
            fd, first * kRecord, count, kRecord, ranges, chunk.data(), 2, [&](qint64 from, qint64 n) {
                QCOMPARE(from, next);
                next = from + n;
                out.replace(from * kRecord, n * kRecord, chunk.left(n * kRecord));
                chunk.fill('x');
            });
        ::close(fd);
        QCOMPARE(int(got), expected);
        if (got != MappedCopy::Copied)
            return;
        QByteArray want(out.size(), 'x');
        for (qint64 r = 0; r < count; ++r)
            for (const ByteRange& t : ranges)
                for (int b = 0; b < t.size; ++b)
                    want[r * kRecord + t.offset + b] = file[(first + r) * kRecord + t.offset + b];
        QCOMPARE(out, want);
    }

    void notARegularFile()
    {
        int tubo[2];
        QCOMPARE(::pipe(tubo), 0);
        const ByteRange range[] = { { 0, 1 } };
        char out[kRecord];
        QCOMPARE(int(copyRecordRanges(tubo[0], 0, 1, kRecord, range, out, 1, [](qint64, qint64) {})),
            int(MappedCopy::Unmappable));
        ::close(tubo[0]);
        ::close(tubo[1]);
    }

    // Another thread cuts the file to nothing and grows it back, over and over, while it is copied:
    // every copy either completes or comes back short, and the program goes on. Once the file
    // stays whole, it is copied whole: nothing of the bus errors is left behind.
    void shortenedWhileCopied()
    {
        QTemporaryDir dir;
        constexpr int kRecords = 1 << 16; // a megabyte: 256 pages
        const int fd = writeFile(dir.filePath(QStringLiteral("r")), records(kRecords));
        QVERIFY(fd >= 0);
        const ByteRange ranges[] = { { 3, 1 }, { 12, 2 } };
        QByteArray out(kRecords * kRecord, Qt::Uninitialized);
        auto copy = [&] {
            return copyRecordRanges(fd, 0, kRecords, kRecord, ranges, out.data(), 4096, [](qint64, qint64) {});
        };
        int copied = 0, shortened = 0, unmappable = 0;
        {
            std::jthread taglia([fd](std::stop_token stop) {
                // Mostly whole, so that most copies start and some are cut short on the way.
                while (!stop.stop_requested()) {
                    (void)!::ftruncate(fd, 0);
                    (void)!::ftruncate(fd, off_t(kRecords) * kRecord);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
            QElapsedTimer clock;
            clock.start();
            while (shortened < 100 && clock.elapsed() < 3000) {
                switch (copy()) {
                case MappedCopy::Copied:
                    ++copied;
                    break;
                case MappedCopy::Short:
                    ++shortened;
                    std::this_thread::sleep_for(std::chrono::microseconds(50)); // until it has grown back
                    break;
                case MappedCopy::Unmappable:
                    ++unmappable;
                    break;
                }
            }
        } // the file stops changing
        qInfo("%d copies complete, %d cut short", copied, shortened);
        QCOMPARE(unmappable, 0);
        QVERIFY(shortened > 0);
        QCOMPARE(::ftruncate(fd, off_t(kRecords) * kRecord), 0);
        QCOMPARE(int(copy()), int(MappedCopy::Copied));
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestMappedRead)
#include "tst_mappedread.moc"
