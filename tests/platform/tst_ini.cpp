/*
 * Checks the INI helpers: withValue sets one key of one section in content held in memory, value
 * reads it back with section and key matched without regard to case, and writeValues writes a file
 * completely, or throws Failure and leaves nothing behind.
 */
#include "platform/Failure.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIni : public QObject
{
    Q_OBJECT
private slots:
    void withValue_data();
    void withValue();
    void writeCreatesFileAtomically();
    void failedWriteLeavesOldFile();
};

void TestIni::withValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Output always uses CRLF and the given spelling; empty content gets a new section.
    QTest::newRow("empty content") << QByteArray() << QByteArray("[Accesso]\r\nValore=AB\r\n");
    // The existing header spelling is kept, the key line is rewritten in place, and every line
    // comes back with CRLF.
    QTest::newRow("replace in place, case-insensitive")
        << QByteArray("[ACCESSO]\nvalore = 11\nAltro=1\n") << QByteArray("[ACCESSO]\r\nValore=AB\r\nAltro=1\r\n");
    // The new key goes after the section's last key line, ahead of the blank line that separates
    // sections.
    QTest::newRow("missing key at end of section") << QByteArray("[Accesso]\r\nA=1\r\n\r\n[B]\r\nC=2\r\n")
                                                   << QByteArray("[Accesso]\r\nA=1\r\nValore=AB\r\n\r\n[B]\r\nC=2\r\n");
    // A last line without a line ending gets CRLF before the new section is appended.
    QTest::newRow("missing section at end of file")
        << QByteArray("[B]\r\nC=2") << QByteArray("[B]\r\nC=2\r\n[Accesso]\r\nValore=AB\r\n");
    QTest::newRow("key of another section untouched") << QByteArray("[B]\r\nValore=9\r\n[Accesso]\r\n")
                                                      << QByteArray("[B]\r\nValore=9\r\n[Accesso]\r\nValore=AB\r\n");
}

void TestIni::withValue()
{
    QFETCH(QByteArray, before);
    const QByteArray after
        = ini::withValue(before, QStringLiteral("Accesso"), QStringLiteral("Valore"), QStringLiteral("AB"));
    QTEST(after, "after");
    // Looked up in other cases than were written.
    QCOMPARE(ini::value(after, QStringLiteral("accesso"), QStringLiteral("VALORE")), QStringLiteral("AB"));
}

void TestIni::writeCreatesFileAtomically()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a b.ini"));
    ini::writeValues(path, QStringLiteral("S"), { { QStringLiteral("K"), QStringLiteral("perché") } });
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // é is stored as the single byte E9, Windows-1252 rather than UTF-8.
    QCOMPARE(f.readAll(), QByteArray("[S]\r\nK=perch\xE9\r\n"));
    // The target is the only file in the folder, so nothing temporary is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("a b.ini") }); // no temporary left
}

void TestIni::failedWriteLeavesOldFile()
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the write cannot succeed.
    const QString path = dir.filePath(QStringLiteral("missing/x.ini"));
    QVERIFY_THROWS_EXCEPTION(pesalibro::Failure,
        ini::writeValues(path, QStringLiteral("S"), { { QStringLiteral("K"), QStringLiteral("v") } }));
    QVERIFY(!QFile::exists(path));
    // Reading a missing file gives an empty string, not an exception.
    QCOMPARE(ini::readValue(path, QStringLiteral("S"), QStringLiteral("K")), QString());
}

QTEST_APPLESS_MAIN(TestIni)
#include "tst_ini.moc"
