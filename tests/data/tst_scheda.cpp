/*
 * Checks the fixed binary sheet record against its field table kCampi and the pair CodificaScheda
 * and DecodificaScheda. Each field is a length byte followed by capacita bytes of code page 1252
 * text, and the fields lie back to back until kDimensioneScheda. On write the text is trimmed, cut
 * to capacity and stored with the page's substitutes for characters it lacks; on read a length
 * byte above the capacity is capped at the capacity.
 */
#include "data/Scheda.h"

#include "platform/Cp1252.h"

#include <QTest>

namespace {

// The text as code page 1252 gives it back: characters the page lacks become their substitutes.
QString cp1252Safe(const QString& text)
{
    return cp1252::decode(cp1252::encode(text));
}

} // namespace

class TestScheda : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void emptyRecordHasZeroLengths();
    void encoding_data();
    void encoding();
    void roundTrip();
    void lengthAboveCapacityReadsCapacity();
};

void TestScheda::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("offset");
    QTest::newRow("Paziente") << "Paziente" << 50 << 0;
    QTest::newRow("Sesso") << "Sesso" << 1 << 51;
    QTest::newRow("DataNasc") << "DataNasc" << 10 << 53;
    QTest::newRow("Statura") << "Statura" << 3 << 64;
    QTest::newRow("Recapito") << "Recapito" << 50 << 68;
    QTest::newRow("Peso") << "Peso" << 10 << 119;
    QTest::newRow("Differenza") << "Differenza" << 10 << 152;
    // 1167 − 163 = 1004 = 4 × 251, so four fields of one length byte and 250 characters each lie
    // between Colazione_G1 and Cena_G1.
    QTest::newRow("Colazione_G1") << "Colazione_G1" << 250 << 163;
    QTest::newRow("Cena_G1") << "Cena_G1" << 250 << 1167;
    QTest::newRow("ColProteine_G1") << "ColProteine_G1" << 12 << 1418;
    QTest::newRow("CenCarbo_G1") << "CenCarbo_G1" << 12 << 1600;
    QTest::newRow("ColKcal_G1") << "ColKcal_G1" << 8 << 1613;
    QTest::newRow("TotKcal_G1") << "TotKcal_G1" << 15 << 1658;
    QTest::newRow("Attivita") << "Attivita" << 250 << 1674;
    QTest::newRow("Girovita") << "Girovita" << 3 << 1925;
    QTest::newRow("Note") << "Note" << 250 << 1929;
}

void TestScheda::layout()
{
    QFETCH(QString, name);
    const int i = indiceCampo(name);
    QVERIFY(i >= 0);
    QTEST(kCampi[size_t(i)].capacita, "capacity");
    QTEST(kCampi[size_t(i)].offset, "offset");
    // Fields follow each other with no gap and fill the record exactly.
    int next = 0;
    for (const CampoScheda& c : kCampi) {
        QCOMPARE(c.offset, next);
        // The extra 1 is the length byte in front of each field's characters: Paziente at 0 with
        // capacity 50 puts Sesso at 51.
        next += c.capacita + 1;
    }
    QCOMPARE(next, kDimensioneScheda);
}

void TestScheda::emptyRecordHasZeroLengths()
{
    const QByteArray record = CodificaScheda(TScheda {});
    QCOMPARE(record.size(), kDimensioneScheda);
    // A default sheet has every length byte zero, and every character byte after them is zero too.
    QCOMPARE(record, QByteArray(kDimensioneScheda, '\0'));
}

void TestScheda::encoding_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored"); // length byte and characters
    QTest::addColumn<QString>("readBack");
    QTest::newRow("eleven characters") << int(Paziente) << "Rossi Mario" << QByteArray("\x0BRossi Mario")
                                       << "Rossi Mario";
    QTest::newRow("spaces around are trimmed")
        << int(Paziente) << " Rossi Mario " << QByteArray("\x0BRossi Mario") << "Rossi Mario";
    QTest::newRow("tabs and controls trimmed") << int(Note) << "\t\x01note\r\n" << QByteArray("\x04note") << "note";
    QTest::newRow("a grave is one byte") << int(Note) << QStringLiteral("città")
                                         << QByteArray("\x05"
                                                       "citt\xE0")
                                         << "città";
    QTest::newRow("euro is 0x80") << int(Note) << QStringLiteral("5 €")
                                  << QByteArray("\x03"
                                                "5 \x80")
                                  << "5 €";
    // Ł and ź are outside the page and become L and z, while ó is kept as a page byte, so the
    // length stays 4.
    QTest::newRow("outside the page: similar") << int(Note) << QStringLiteral("Łódź")
                                               << QByteArray("\x04L\xF3"
                                                             "dz")
                                               << QStringLiteral("Lódz");
    QTest::newRow("no similar: question mark") << int(Note) << QStringLiteral("水") << QByteArray("\x01?") << "?";
    QTest::newRow("60 characters cut to 50")
        << int(Paziente) << QString(60, QLatin1Char('x')) << (QByteArray(1, char(50)) + QByteArray(50, 'x'))
        << QString(50, QLatin1Char('x'));
    // Sesso holds one character, so "M F" is cut to "M" before it is stored.
    QTest::newRow("cut then trimmed on read") << int(Sesso) << "M F" << QByteArray("\x01M") << "M";
}

void TestScheda::encoding()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    TScheda s;
    s[field] = text;
    const QByteArray record = CodificaScheda(s);
    const int offset = kCampi[size_t(field)].offset;
    // Only the length byte and the written characters are compared; the unused bytes after them
    // are not checked.
    QCOMPARE(record.mid(offset, stored.size()), stored);
    QTEST(DecodificaScheda(record)[field], "readBack");
}

void TestScheda::roundTrip()
{
    TScheda s;
    for (int i = 0; i < kNumeroCampi; ++i) {
        QString text;
        for (int k = 0; k < kCampi[size_t(i)].capacita; ++k)
            text += QChar(char16_t(0x21 + (i * 7 + k) % 0xDE)); // printable page characters
        // The page round trip and Rifila make the text what the record would give back, so the
        // round trip below can compare whole sheets.
        s[i] = Rifila(cp1252Safe(text));
    }
    QCOMPARE(DecodificaScheda(CodificaScheda(s)), s);
}

void TestScheda::lengthAboveCapacityReadsCapacity()
{
    QByteArray record(kDimensioneScheda, 'A');
    // Length bytes 200 and 255 exceed the capacities 1 and 250, so only that many 'A' bytes are
    // read.
    record[kCampi[Sesso].offset] = char(200);
    record[kCampi[Note].offset] = char(255);
    const TScheda s = DecodificaScheda(record);
    QCOMPARE(s[Sesso], QStringLiteral("A"));
    QCOMPARE(s[Note].size(), 250);
}

QTEST_APPLESS_MAIN(TestScheda)
#include "tst_scheda.moc"
