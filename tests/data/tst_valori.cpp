/*
 * Checks the numeric text helpers of a sheet, which all use the decimal comma. LeggiNumero reads
 * text into an optional double, TestoNumero writes a double with at most 15 significant digits,
 * and Arrotonda rounds to a number of decimals judged on the exact binary value. NormalizzaPeso,
 * CalcolaDiff and CalcolaTotKcal turn typed weights and calories into sheet text, with blank input
 * counting as zero. For unreadable input, CalcolaDiff and CalcolaTotKcal leave the typed text as
 * it is and give an empty result.
 */
#include "data/Valori.h"

#include <QTest>

class TestValori : public QObject
{
    Q_OBJECT
private slots:
    void normalizzaPeso_data();
    void normalizzaPeso();
    void calcolaDiff_data();
    void calcolaDiff();
    void calcolaTotKcal();
    void leggiNumero_data();
    void leggiNumero();
    void testoNumero_data();
    void testoNumero();
    void arrotondaDecideOnTheExactDouble_data();
    void arrotondaDecideOnTheExactDouble();
    void zeroSeVuotoAndSesso();
};

void TestValori::normalizzaPeso_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Every row expects two decimals; blank or unreadable text gives 0,00 here.
    QTest::newRow("empty") << ""
                           << "0,00";
    QTest::newRow("spaces") << "   "
                            << "0,00";
    QTest::newRow("tab only") << "\t"
                              << "0,00";
    QTest::newRow("72") << "72"
                        << "72,00";
    QTest::newRow("72,5") << "72,5"
                          << "72,50";
    QTest::newRow("72,45") << "72,45"
                           << "72,45";
    QTest::newRow("72,456") << "72,456"
                            << "72,46";
    QTest::newRow("72,454") << "72,454"
                            << "72,45";
    // The double nearest 72.345 lies just below it, so the third decimal does not round up.
    QTest::newRow("72,345 below half") << "72,345"
                                       << "72,34";
    QTest::newRow("72,355") << "72,355"
                            << "72,36";
    // 0,125 is exact in binary, a true half, and rounds up to 0,13.
    QTest::newRow("0,125 exact half") << "0,125"
                                      << "0,13";
    // 0,015 is stored slightly below its decimal value, so it gives 0,01.
    QTest::newRow("0,015") << "0,015"
                           << "0,01";
    QTest::newRow("0,004") << "0,004"
                           << "0,00";
    QTest::newRow("0,006") << "0,006"
                           << "0,01";
    QTest::newRow("007") << "007"
                         << "7,00";
    QTest::newRow("lone comma") << ","
                                << "0,00";
    QTest::newRow(",5") << ",5"
                        << "0,50";
    QTest::newRow("5,") << "5,"
                        << "5,00";
    // A second comma makes the text unreadable, which gives 0,00 rather than an error.
    QTest::newRow("two commas") << "1,2,3"
                                << "0,00";
    QTest::newRow("ten nines") << "9999999999"
                               << "9999999999,00";
    QTest::newRow("negative") << "-5,5"
                              << "-5,50";
    // Only spaces are skipped around a number; a tab makes it unreadable.
    QTest::newRow("tab before digits is unreadable") << "\t12"
                                                     << "0,00";
}

void TestValori::normalizzaPeso()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(NormalizzaPeso(typed, QStringLiteral("0,00")), expected);
}

void TestValori::calcolaDiff_data()
{
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("obiettivo");
    QTest::addColumn<QString>("pesoOut");
    QTest::addColumn<QString>("obiettivoOut");
    QTest::addColumn<QString>("diff");
    // The difference is weight minus target at two decimals: 82,40 − 75,00 is 7.4000000000000057
    // as a double, and rounding removes the stray digits.
    QTest::newRow("above target") << "82,40"
                                  << "75,00"
                                  << "82,40"
                                  << "75,00"
                                  << "7,40";
    QTest::newRow("below target") << "70,00"
                                  << "75,00"
                                  << "70,00"
                                  << "75,00"
                                  << "-5,00";
    QTest::newRow("one hundredth below") << "74,99"
                                         << "75,00"
                                         << "74,99"
                                         << "75,00"
                                         << "-0,01";
    QTest::newRow("at target") << "75,00"
                               << "75,00"
                               << "75,00"
                               << "75,00"
                               << "0,00";
    QTest::newRow("stray digit") << "100,10"
                                 << "99,95"
                                 << "100,10"
                                 << "99,95"
                                 << "0,15";
    // Readable but unnormalised inputs come back unchanged; only the difference is formatted.
    QTest::newRow("unnormalised") << "68,5"
                                  << "70"
                                  << "68,5"
                                  << "70"
                                  << "-1,50";
    // Blank fields, a single space included, become 0,00 in the output.
    QTest::newRow("both blank") << ""
                                << " "
                                << "0,00"
                                << "0,00"
                                << "0,00";
    // An unreadable side leaves both inputs as typed and the difference empty.
    QTest::newRow("unreadable weight") << "abc"
                                       << "70"
                                       << "abc"
                                       << "70"
                                       << "";
    // 7.5 uses a full stop, which LeggiNumero rejects.
    QTest::newRow("unreadable target") << "70"
                                       << "7.5"
                                       << "70"
                                       << "7.5"
                                       << "";
}

void TestValori::calcolaDiff()
{
    QFETCH(QString, peso);
    QFETCH(QString, obiettivo);
    const RisultatoDiff r = CalcolaDiff(peso, obiettivo);
    QTEST(r.peso, "pesoOut");
    QTEST(r.obiettivo, "obiettivoOut");
    QTEST(r.differenza, "diff");
}

void TestValori::calcolaTotKcal()
{
    // Blank entries become "0" in kcal and count as zero in the total.
    RisultatoKcal r = CalcolaTotKcal({ "", " ", "", "", "" });
    QCOMPARE(r.kcal, (std::array<QString, 5> { "0", "0", "0", "0", "0" }));
    QCOMPARE(r.totale, QStringLiteral("0"));

    QCOMPARE(CalcolaTotKcal({ "0", "00120", "0", "0", "0" }).totale, QStringLiteral("120"));
    QCOMPARE(CalcolaTotKcal({ "350", "120", "700", "150", "600" }).totale, QStringLiteral("1920"));

    // One unreadable entry empties the total, yet blanks are still turned into "0" and the
    // unreadable text is kept.
    r = CalcolaTotKcal({ "", "x", "100", "", "5" });
    QCOMPARE(r.totale, QString());
    QCOMPARE(r.kcal, (std::array<QString, 5> { "0", "x", "100", "0", "5" }));

    // A sum past the largest number has no text either; the values stay as they are.
    r = CalcolaTotKcal({ "1E308", "1E308", "", "", "" });
    QCOMPARE(r.totale, QString());
    QCOMPARE(r.kcal, (std::array<QString, 5> { "1E308", "1E308", "0", "0", "0" }));
    // Summed left to right, 1E308 − 1E308 is 0 and adding 1E308 again stays finite, so the total
    // is written as "1E308".
    QCOMPARE(CalcolaTotKcal({ "1E308", "-1E308", "1E308", "0", "0" }).totale, QStringLiteral("1E308"));
}

void TestValori::leggiNumero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("spaces around") << " 5 " << true << 5.0;
    QTest::newRow("plus") << "+5" << true << 5.0;
    QTest::newRow("exponent") << "5e2" << true << 500.0;
    // An exponent marker without digits is accepted and adds nothing.
    QTest::newRow("empty exponent") << "5e" << true << 5.0;
    QTest::newRow("capital exponent") << "1,5E-1" << true << 0.15;
    // A lone comma reads as zero, while a lone sign is rejected.
    QTest::newRow("lone comma") << "," << true << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("full stop") << "5." << false << 0.0;
    QTest::newRow("inner space") << "1 000" << false << 0.0;
    QTest::newRow("tab") << "\t5" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    // Overflow to infinity is rejected, but underflow below the smallest double is accepted as 0.
    QTest::newRow("overflow") << "1e400" << false << 0.0;
    QTest::newRow("exponent stops at 500") << "1e5000" << false << 0.0;
    QTest::newRow("exponent 500 overflows") << "1e500" << false << 0.0;
    QTest::newRow("underflow is zero") << "1e-400" << true << 0.0;
    // The largest finite double comes back as itself, without overflowing.
    QTest::newRow("largest") << "1,7976931348623157e308" << true << 1.7976931348623157e308;
}

void TestValori::leggiNumero()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> v = LeggiNumero(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value); // the double nearest the decimal value
}

void TestValori::testoNumero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Decimal comma, no trailing zeros, and an upper-case E with no plus sign or leading zeros in
    // the exponent.
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("72.5") << 72.5 << "72,5";
    QTest::newRow("80") << 80.0 << "80";
    QTest::newRow("0.05") << 0.05 << "0,05";
    QTest::newRow("-5") << -5.0 << "-5";
    QTest::newRow("1920") << 1920.0 << "1920";
    QTest::newRow("1e20") << 1e20 << "1E20";
    QTest::newRow("1.5e-7") << 1.5e-7 << "1,5E-7";
    QTest::newRow("E = -3 stays fixed") << 0.000123 << "0,000123";
    // Fifteen integer digits still print in full, while sixteen switch to scientific form rounded
    // to 15 significant digits.
    QTest::newRow("E = 15 stays fixed") << 123456789012345.0 << "123456789012345";
    QTest::newRow("E = 16 goes scientific") << 1234567890123456.0 << "1,23456789012346E15";
    // 82.40 − 75.00 is 7.4000000000000057; at 15 significant digits that ends in ...01.
    QTest::newRow("15 digits of 7.4 stray") << (82.40 - 75.00) << "7,40000000000001";
    // Halves round away from zero here, unlike Arrotonda, where -0,125 goes up to -0,12.
    QTest::newRow("half away from zero") << 123456789012344.5 << "123456789012345";
    QTest::newRow("negative half away") << -123456789012344.5 << "-123456789012345";
    // Fifteen nines and a half round up to 1000000000000000, which has 16 digits and so prints as
    // 1E15.
    QTest::newRow("carry to new digit") << 999999999999999.5 << "1E15";
    QTest::newRow("one third") << (1.0 / 3.0) << "0,333333333333333";
}

void TestValori::testoNumero()
{
    QFETCH(double, value);
    QTEST(TestoNumero(value), "text");
}

void TestValori::arrotondaDecideOnTheExactDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // Each value is judged by its stored double, not by its decimal spelling: 1.005 and 2.675 are
    // stored just below their halves.
    QTest::newRow("72.345 lies below") << 72.345 << 72.34;
    QTest::newRow("0.015 lies below") << 0.015 << 0.01;
    QTest::newRow("0.125 exact half goes up") << 0.125 << 0.13;
    // Halves go toward positive infinity, so -0,125 gives -0,12.
    QTest::newRow("-0.125 half goes up") << -0.125 << -0.12;
    QTest::newRow("1.005 lies below") << 1.005 << 1.0;
    QTest::newRow("2.675 lies below") << 2.675 << 2.67;
    // A value too large to carry decimals comes back unchanged.
    QTest::newRow("huge is whole") << 1e17 << 1e17;
}

void TestValori::arrotondaDecideOnTheExactDouble()
{
    QFETCH(double, value);
    QTEST(Arrotonda(value, 2), "rounded");
}

void TestValori::zeroSeVuotoAndSesso()
{
    // Blank means empty or only whitespace, tabs included; anything else, readable or not, is
    // returned unchanged.
    QCOMPARE(ZeroSeVuoto(QString()), QStringLiteral("0"));
    QCOMPARE(ZeroSeVuoto(QStringLiteral(" \t")), QStringLiteral("0"));
    QCOMPARE(ZeroSeVuoto(QStringLiteral(" 12 ")), QStringLiteral(" 12 ")); // neither trimmed nor tested
    QCOMPARE(ZeroSeVuoto(QStringLiteral("abc")), QStringLiteral("abc"));
    // The sex is trimmed and its ASCII letters upper-cased; other characters, digits included, are
    // kept.
    QCOMPARE(MaiuscoloSesso(QStringLiteral(" m ")), QStringLiteral("M"));
    QCOMPARE(MaiuscoloSesso(QStringLiteral("à")), QStringLiteral("à")); // ASCII letters only
    QCOMPARE(MaiuscoloSesso(QStringLiteral("f1")), QStringLiteral("F1"));
}

QTEST_APPLESS_MAIN(TestValori)
#include "tst_valori.moc"
