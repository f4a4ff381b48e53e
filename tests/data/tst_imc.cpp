/*
 * Checks CalcolaImc, which turns a weight and a height typed as text, plus a scale for a woman or
 * a man, into an index, a verdict, or a warning tied to one input field. QtTest runs each test
 * function once per row of its matching _data function and fetches the columns by name. The scale
 * rows expect a result with no warning. The warning rows expect a message and field name with no
 * index. A third case checks that text which cannot be read as a number throws pesalibro::Failure
 * instead of giving a warning.
 */
#include "data/Imc.h"
#include "platform/Failure.h"

#include <QTest>

class TestImc : public QObject
{
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void warnings_data();
    void warnings();
    void unreadableTextIsAFailure();
};

void TestImc::scale_data()
{
    // Inputs keep the comma as decimal separator, as typed. The index comes back as text with at
    // most two decimals and no trailing zeros, so 17,50 at 100 cm gives "17,5".
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("statura");
    QTest::addColumn<bool>("donna");
    QTest::addColumn<QString>("indice");
    QTest::addColumn<QString>("verdetto");
    // 64 kg at 160 cm gives 64 / 1,60² = 25, which is still in the normal band.
    QTest::newRow("64/160 w") << "64"
                              << "160" << true << "25"
                              << "IL TUO PESO E' NELLA NORMA!";
    // 68 / 2,56 = 26,5625, shown rounded as 26,56; the next row gives the man the same index and
    // verdict.
    QTest::newRow("68/160 w") << "68"
                              << "160" << true << "26,56"
                              << "SEI LEGGERMENTE SOVRAPPESO!";
    QTest::newRow("68/160 m") << "68"
                              << "160" << false << "26,56"
                              << "SEI LEGGERMENTE SOVRAPPESO!";
    QTest::newRow("72,50/175 w") << "72,50"
                                 << "175" << true << "23,67"
                                 << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("70/175 m") << "70"
                              << "175" << false << "22,86"
                              << "IL TUO PESO E' NELLA NORMA!";
    // At 15,57 only the ending of the word changes with the scale: ANORESSICA here, ANORESSICO for
    // the man.
    QTest::newRow("45/170 w") << "45"
                              << "170" << true << "15,57"
                              << "SEI ANORESSICA!";
    QTest::newRow("45/170 m") << "45"
                              << "170" << false << "15,57"
                              << "SEI ANORESSICO!";
    QTest::newRow("150/150 m") << "150"
                               << "150" << false << "66,67"
                               << "LA TUA OBESITA' E' GRAVISSIMA!";
    // A height of 100 cm makes the index equal to the weight, so these rows put an exact index on
    // or near a band edge.
    QTest::newRow("17,5 lower bound included") << "17,50"
                                               << "100" << true << "17,5"
                                               << "SEI SOTTOPESO!";
    QTest::newRow("19,1 double above") << "19,10"
                                       << "100" << true << "19,1"
                                       << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("32,3 double below") << "32,30"
                                       << "100" << true << "32,3"
                                       << "SEI SOVRAPPESO!";
    // The man's scale still calls 20,7 underweight and 26,4 normal, while the woman's calls 19,1
    // normal, so the two scales use different bands.
    QTest::newRow("20,7 double below") << "20,70"
                                       << "100" << false << "20,7"
                                       << "SEI SOTTOPESO!";
    QTest::newRow("26,4 double below") << "26,40"
                                       << "100" << false << "26,4"
                                       << "IL TUO PESO E' NELLA NORMA!";
    QTest::newRow("35 w") << "35"
                          << "100" << true << "35"
                          << "SEI GRAVEMENTE OBESA!";
    QTest::newRow("45 m") << "45"
                          << "100" << false << "45"
                          << "SEI PATOLOGICAMENTE OBESO!";
    QTest::newRow("55 w") << "55"
                          << "100" << true << "55"
                          << "SEI SUPER-OBESA!";
    QTest::newRow("33 w") << "33"
                          << "100" << true << "33"
                          << "SEI OBESA!";
}

void TestImc::scale()
{
    QFETCH(QString, peso);
    QFETCH(QString, statura);
    QFETCH(bool, donna);
    // The bool column only chooses the scale; every row here is valid input, so the warning must
    // be empty.
    const RisultatoImc r = CalcolaImc(peso, statura, donna ? ScalaImc::Donna : ScalaImc::Uomo);
    QVERIFY(r.avviso.isEmpty());
    QTEST(r.indice, "indice");
    QTEST(r.verdetto, "verdetto");
}

void TestImc::warnings_data()
{
    QTest::addColumn<QString>("peso");
    QTest::addColumn<QString>("statura");
    QTest::addColumn<QString>("avviso");
    // campo names the input field the warning points at, so the form can send the user back to it.
    QTest::addColumn<QString>("campo");
    // A weight made only of a space counts as not given, not as unreadable text, so it gets a
    // warning instead of a Failure.
    QTest::newRow("blank weight") << " "
                                  << "170"
                                  << "Attenzione: per calcolare l'I.M.C. è necessario indicare il peso in kg."
                                  << "txtPeso";
    QTest::newRow("zero weight") << "0,00"
                                 << "170"
                                 << "Attenzione: il peso non può essere uguale a zero."
                                 << "txtPeso";
    // Half a kilo gets the same zero-weight warning as 0,00.
    QTest::newRow("half a kilo") << "0,5"
                                 << "170"
                                 << "Attenzione: il peso non può essere uguale a zero."
                                 << "txtPeso";
    QTest::newRow("blank height") << "70"
                                  << ""
                                  << "Attenzione: per calcolare l'I.M.C. è necessario indicare la statura in cm."
                                  << "txtStatura";
    QTest::newRow("zero height") << "70"
                                 << "0"
                                 << "Attenzione: la statura non può essere uguale a zero."
                                 << "txtStatura";
}

void TestImc::warnings()
{
    QFETCH(QString, peso);
    QFETCH(QString, statura);
    const RisultatoImc r = CalcolaImc(peso, statura, ScalaImc::Donna);
    QTEST(r.avviso, "avviso");
    QTEST(r.campoAvviso, "campo");
    // On any warning no index is computed.
    QVERIFY(r.indice.isEmpty());
}

void TestImc::unreadableTextIsAFailure()
{
    try {
        // The second character is the letter O, not a zero: such text is not a warning case but a
        // thrown Failure whose text quotes the input.
        CalcolaImc(QStringLiteral("7O"), QStringLiteral("170"), ScalaImc::Uomo);
        // Reached only if CalcolaImc returned normally.
        QFAIL("expected a failure");
    } catch (const pesalibro::Failure& f) {
        QCOMPARE(f.text(), QStringLiteral("'7O' is not a valid floating point value"));
    }
}

// No widget is needed, so main is built without an application object.
QTEST_APPLESS_MAIN(TestImc)
#include "tst_imc.moc"
