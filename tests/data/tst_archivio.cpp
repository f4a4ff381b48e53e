#include "data/Archivio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray recordFor(const QString& name)
{
    TScheda s;
    s[Paziente] = name;
    return CodificaScheda(s);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); m_path = m_dir.filePath(QStringLiteral("diario %1.dia").arg(++m_n)); }
    void openingCreatesMissingFileEmpty();
    void openingNeverEmptiesExistingFile();
    void appendThenReadBack();
    void overwriteKeepsCount();
    void incompleteTailIsIgnoredThenOverwritten();
    void readingPastTheEndFails();
    void writingBeyondTheEndIsRefused();
    void openFailures_data();
    void openFailures();

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_n = 0;
};

void TestArchivio::openingCreatesMissingFileEmpty()
{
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
    QCOMPARE(f->posizione, 2);
    ChiudiSchede(*f);
}

void TestArchivio::appendThenReadBack()
{
    auto f = ApriSchede(m_path);
    QCOMPARE(AccodaScheda(*f, recordFor(QStringLiteral("Uno"))), 1);
    QCOMPARE(AccodaScheda(*f, recordFor(QStringLiteral("Due"))), 2);
    ChiudiSchede(*f);
    f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 2);
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 0))[Paziente], QStringLiteral("Uno"));
    QCOMPARE(DecodificaScheda(LeggiScheda(*f, 1))[Paziente], QStringLiteral("Due"));
    ChiudiSchede(*f);
    QCOMPARE(QFile(m_path).size(), 2 * kDimensioneScheda);
}

void TestArchivio::overwriteKeepsCount()
{
    writeBytes(m_path, recordFor(QStringLiteral("Uno")) + recordFor(QStringLiteral("Due")) + recordFor(QStringLiteral("Tre")));
    auto f = ApriSchede(m_path);
    ScriviScheda(*f, 1, recordFor(QStringLiteral("Nuovo")));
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
    writeBytes(m_path, bytes + QByteArray(100, 'x'));
    auto f = ApriSchede(m_path);
    QCOMPARE(NumeroSchede(*f), 3);
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiScheda(*f, 3));
    QCOMPARE(AccodaScheda(*f, recordFor(QStringLiteral("Quarta"))), 4);
    ChiudiSchede(*f);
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
    QVERIFY_THROWS_EXCEPTION(ArchivioError, LeggiScheda(*f, -1));
    ChiudiSchede(*f);
}

void TestArchivio::writingBeyondTheEndIsRefused()
{
    // A gap would read as empty sheets; nothing the program does writes past the end.
    auto f = ApriSchede(m_path);
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ScriviScheda(*f, 1, recordFor(QStringLiteral("X"))));
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ScriviScheda(*f, 0, QByteArray(10, 'x')));
    ChiudiSchede(*f);
    QCOMPARE(QFile(m_path).size(), 0);
}

void TestArchivio::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("path of 260 characters") << "long";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("missing parent folder") << "noparent";
}

void TestArchivio::openFailures()
{
    QFETCH(QString, kind);
    QString path = m_path;
    if (kind == QLatin1String("long")) {
        path = m_dir.path() + QLatin1Char('/');
        path += QString(260 - path.size() - 4, QLatin1Char('a')) + QStringLiteral(".dia");
        QCOMPARE(path.size(), 260);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        path = m_dir.filePath(QStringLiteral("missing/x.dia"));
    }
    QVERIFY_THROWS_EXCEPTION(ArchivioError, ApriSchede(path));
    if (kind == QLatin1String("long"))
        QVERIFY(!QFile::exists(path));
}

QTEST_APPLESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
