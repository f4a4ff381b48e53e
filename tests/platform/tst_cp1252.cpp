/*
 * Checks the Windows-1252 codec: each of the 256 byte values decodes and encodes back to itself,
 * known text maps to fixed bytes in both directions, and characters outside the code page encode
 * to a close ASCII character or '?'.
 */
#include "platform/Cp1252.h"

#include <QTest>

class TestCp1252 : public QObject
{
    Q_OBJECT
private slots:
    void everyDefinedByteRoundTrips();
    void knownBytes_data();
    void knownBytes();
    void bestFit_data();
    void bestFit();
};

void TestCp1252::everyDefinedByteRoundTrips()
{
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        const QChar c = cp1252::toUnicode(uchar(b));
        QCOMPARE(int(cp1252::fromUnicode(c.unicode())), b);
        // These five bytes have no character in the code page; they are still required to
        // round-trip, but 251 = 256 − 5 are counted as defined.
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (!undefined)
            ++defined;
    }
    QCOMPARE(defined, 251);
}

void TestCp1252::knownBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "Peso 72,5" << QByteArray("Peso 72,5");
    QTest::newRow("accents") << QStringLiteral("àèéìòù") << QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9");
    QTest::newRow("euro, quotes, dash") << QStringLiteral("€‘’“”–—…") << QByteArray("\x80\x91\x92\x93\x94\x96\x97\x85");
    QTest::newRow("S, Z and OE with caron") << QStringLiteral("ŠšŽžŒœŸ") << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F");
}

void TestCp1252::knownBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::encode(text), bytes);
    QCOMPARE(cp1252::decode(bytes), text);
}

void TestCp1252::bestFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("other accents lose or change them") << QStringLiteral("āčęőű") << QByteArray("aceou");
    QTest::newRow("polish L") << QStringLiteral("Łł") << QByteArray("Ll");
    QTest::newRow("typographic") << QStringLiteral("‐−′″\u2009") << QByteArray("--'\" ");
    QTest::newRow("full width") << QStringLiteral("ＡＢ１") << QByteArray("AB1");
    // A character with no close form becomes '?', while € keeps its own byte 0x80.
    QTest::newRow("no similar") << QStringLiteral("水€") << QByteArray("?\x80");
    // The emoji is two UTF-16 units in a QString but yields a single '?'.
    QTest::newRow("outside the basic plane counts once") << QStringLiteral("a😀b") << QByteArray("a?b");
}

void TestCp1252::bestFit()
{
    QFETCH(QString, text);
    QTEST(cp1252::encode(text), "bytes");
}

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
