#include "data/Archivio.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Two programs sharing one diary append at the same moment: every sheet must get its own record.
class TestConcorrenza : public QObject
{
    Q_OBJECT
private slots:
    void concurrentAppendsLoseNothing();
    void readersNeverSeeAHalfWrittenRecord();
};

void TestConcorrenza::concurrentAppendsLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("condiviso.dia"));
    const QString tool = QStringLiteral(ARCHIVIO_ACCODA);
    const int each = 1000;
    QProcess a, b;
    a.start(tool, { path, QStringLiteral("A"), QString::number(each) });
    b.start(tool, { path, QStringLiteral("B"), QString::number(each) });
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    auto f = ApriSchede(path);
    QCOMPARE(NumeroSchede(*f), 2 * each);
    QSet<QString> seen;
    for (qint64 k = 0; k < 2 * each; ++k) {
        const TScheda s = DecodificaScheda(LeggiScheda(*f, k));
        seen.insert(s[Paziente] + QLatin1Char(':') + s[Note]);
    }
    ChiudiSchede(*f);
    QCOMPARE(seen.size(), 2 * each);
}

void TestConcorrenza::readersNeverSeeAHalfWrittenRecord()
{
    // Record 2 spans the first page boundary of the file (bytes 2180 to 4359), where a read and a
    // write of the same bytes can interleave. Another program saves it fifty thousand times;
    // every read here, one open-read-close each as the editor's Next does, must find one whole
    // save or the other.
    // In memory when the system has a folder there: the saves' fsync then costs nothing and the
    // other program saves as often as it can.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + QStringLiteral("/pesalibro-letture-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("condiviso.dia"));
    const QByteArray a(kDimensioneScheda, 'A'), b(kDimensioneScheda, 'B');
    {
        auto f = ApriSchede(path);
        AccodaScheda(*f, a);
        AccodaScheda(*f, a);
        AccodaScheda(*f, a);
        ChiudiSchede(*f);
    }
    QProcess writer;
    writer.start(QStringLiteral(ARCHIVIO_RISCRIVI), { path, QStringLiteral("50000") });
    QVERIFY(writer.waitForStarted());
    qint64 reads = 0, torn = 0, waitedOut = 0;
    QByteArray record(kDimensioneScheda, Qt::Uninitialized);
    while (writer.state() != QProcess::NotRunning) {
        for (int i = 0; i < 200; ++i) {
            // On a busy machine a read may give up waiting for the other program's lock: it
            // then shows nothing, which is never a torn record.
            try {
                auto f = ApriSchede(path);
                LeggiScheda(*f, 1, record.data());
                ChiudiSchede(*f);
            } catch (const ArchivioError&) {
                ++waitedOut;
                continue;
            }
            ++reads;
            if (record != a && record != b)
                ++torn;
        }
        writer.waitForFinished(0);
    }
    QCOMPARE(writer.exitCode(), 0);
    qInfo("%lld reads, %lld torn, %lld gave up waiting", reads, torn, waitedOut);
    QCOMPARE(torn, 0);
}

QTEST_APPLESS_MAIN(TestConcorrenza)
#include "tst_concorrenza.moc"
