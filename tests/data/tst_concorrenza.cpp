#include "data/Archivio.h"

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
};

void TestConcorrenza::concurrentAppendsLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("condiviso.dia"));
    const QString tool = QStringLiteral(ARCHIVIO_ACCODA);
    const int each = 1000;
    QProcess a, b;
    a.start(tool, {path, QStringLiteral("A"), QString::number(each)});
    b.start(tool, {path, QStringLiteral("B"), QString::number(each)});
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

QTEST_APPLESS_MAIN(TestConcorrenza)
#include "tst_concorrenza.moc"
