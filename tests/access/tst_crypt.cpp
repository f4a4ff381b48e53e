/*
 * Checks the password cipher and its store. Encrypt turns each character into two capital hex
 * digits, using a key that restarts on every call, and Decrypt undoes it, giving no value for
 * non-hex text. ConfrontaPassword compares a stored hex string with typed text, and
 * ScriviPassword/LeggiPassword keep that string in an INI-style file in a folder. Rows are checked
 * against values traced by hand from the key stream.
 */
#include "access/Crypt.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestCrypt : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void roundTripEveryByte();
    void decryptAcceptsLowerCaseAndOddLength();
    void decryptRejectsNonHex();
    void comparison_data();
    void comparison();
    void store();
};

// Worked out by hand from the key stream: start key 9173 (0x23D5), b = c XOR (key >> 8),
// key = (b + key) * 89098 + 39406 mod 65536.
void TestCrypt::knownValues_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("A") << "A"
                       << "62"; // 0x41 ^ 0x23
    // For the second byte the key first moves on with the cipher byte 0x62: (98 + 9173) * 89098 +
    // 39406 is 51220 mod 65536, its high byte 0xC8 gives 0x41 ^ 0xC8 = 0x89, so the row expects
    // "6289".
    QTest::newRow("AA") << "AA"
                        << "62"
            + QStringLiteral("%1")
                  .arg(0x41 ^ (quint16((0x62 + 9173) * 89098 + 39406) >> 8), 2, 16, QLatin1Char('0'))
                  .toUpper();
}

void TestCrypt::knownValues()
{
    QFETCH(QString, plain);
    QTEST(Encrypt(plain), "stored");
}

void TestCrypt::roundTripEveryByte()
{
    QString all;
    for (int c = 1; c <= 255; ++c)
        all += QChar(char16_t(c));
    const QString stored = Encrypt(all);
    // 255 characters at two hex digits each give 510.
    QCOMPARE(stored.size(), 510);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(stored).hasMatch());
    QCOMPARE(Decrypt(stored).value(), all);
    QCOMPARE(Encrypt(all), stored); // the key restarts at every call
}

void TestCrypt::decryptAcceptsLowerCaseAndOddLength()
{
    const QString stored = Encrypt(QStringLiteral("PARCHEGGIATORE"));
    QCOMPARE(Decrypt(stored.toLower()).value(), QStringLiteral("PARCHEGGIATORE"));
    // A dangling last digit is ignored, and an empty string decrypts to an empty value rather than
    // to no value.
    QCOMPARE(Decrypt(stored + QLatin1Char('7')).value(), QStringLiteral("PARCHEGGIATORE"));
    QCOMPARE(Decrypt(QString()).value(), QString());
}

void TestCrypt::decryptRejectsNonHex()
{
    QVERIFY(!Decrypt(QStringLiteral("6G")).has_value());
    QVERIFY(!Decrypt(QStringLiteral("62 1")).has_value());
    // A stored value that is not hex makes the comparison throw instead of returning false.
    QVERIFY_THROWS_EXCEPTION(pesalibro::Failure, ConfrontaPassword(QStringLiteral("ZZ"), QStringLiteral("x")));
}

void TestCrypt::comparison_data()
{
    QTest::addColumn<QString>("storedPlain");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    // The rows expect typed text to be trimmed and to have only ASCII letters raised to capitals:
    // "città" matches "CITTà" but not "CITTÀ", and a store holding small letters can never be
    // matched.
    QTest::newRow("same") << "PARCHEGGIATORE"
                          << "PARCHEGGIATORE" << true;
    QTest::newRow("small letters and spaces") << "PARCHEGGIATORE"
                                              << "  parcheggiatore\t" << true;
    QTest::newRow("different") << "PARCHEGGIATORE"
                               << "parcheggiatori" << false;
    QTest::newRow("accented capital differs") << "CITTÀ"
                                              << "città" << false;
    QTest::newRow("accented same") << "CITTà"
                                   << "città" << true;
    QTest::newRow("stored small letters never match") << "abc"
                                                      << "abc" << false;
    QTest::newRow("empty store") << ""
                                 << "x" << false;
}

void TestCrypt::comparison()
{
    QFETCH(QString, storedPlain);
    QFETCH(QString, typed);
    QTEST(ConfrontaPassword(Encrypt(storedPlain), typed), "match");
}

void TestCrypt::store()
{
    QTemporaryDir dir;
    QCOMPARE(LeggiPassword(dir.path()), QString()); // missing store reads as empty
    // The value is trimmed and capitalised before it is stored, so the file holds Encrypt("NUOVA")
    // after the section line, with CR LF endings.
    ScriviPassword(dir.path(), PasswordDaMemorizzare(QStringLiteral(" nuova ")));
    QVERIFY(ConfrontaPassword(LeggiPassword(dir.path()), QStringLiteral("NUOVA")));
    QFile f(dir.filePath(QString::fromLatin1(kFilePassword)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), "[Accesso]\r\nValore=" + Encrypt(QStringLiteral("NUOVA")).toLatin1() + "\r\n");
}

// No application object is built, since nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
