// The fixed-width list line of a sheet, written out by hand column by column.
#include "common/Campioni.h"
#include "data/RigaElenco.h"

#include <QTest>

// Each row gives the seven shown fields and the exact expected line: each field is trimmed, then
// cut or padded with spaces to its column width, and two spaces follow it before the next label,
// while the notes end the line trimmed but never cut.
class TestRigaElenco : public QObject
{
    Q_OBJECT

private slots:
    void riga_data()
    {
        QTest::addColumn<QStringList>("campi"); // Data, Peso, Obiettivo, Differenza, TotKcal_G1, Girovita, Note
        QTest::addColumn<QString>("attesa");

        // Peso "82,50" fills 5 of its 10 columns, so 5 padding spaces plus the 2 separator spaces
        // stand before "Meta".
        QTest::newRow("scheda tipica")
            << QStringList { "03/03/2024", "82,50", "75,00", "7,50", "1850", "95", "buona giornata" }
            << QStringLiteral("Data: 03/03/2024  Peso: kg 82,50       Meta: kg 75,00       Resto: kg 7,50      "
                              "  Tot. kcal: 1850        Vita: cm 95   Note: buona giornata");
        QTest::newRow("note vuote: finisce con uno spazio")
            << QStringList { "03/03/2024", "0,00", "0,00", "0,00", "0", "", "" }
            << QStringLiteral("Data: 03/03/2024  Peso: kg 0,00        Meta: kg 0,00        Resto: kg 0,00      "
                              "  Tot. kcal: 0           Vita: cm      Note: ");
        // Every label and padding space stays even when all fields are blank.
        QTest::newRow("scheda vuota")
            << QStringList { "", "", "", "", "", "", "" }
            << QStringLiteral("Data:             Peso: kg             Meta: kg             Resto: kg           "
                              "  Tot. kcal:             Vita: cm      Note: ");
        // The calorie column is 10 wide, so the last 5 of the 15 digits are lost.
        QTest::newRow("totale di 15 caratteri tagliato a 10")
            << QStringList { "01/01/2024", "80,00", "70,00", "10,00", "123456789012345", "100", "x" }
            << QStringLiteral("Data: 01/01/2024  Peso: kg 80,00       Meta: kg 70,00       Resto: kg 10,00     "
                              "  Tot. kcal: 1234567890  Vita: cm 100  Note: x");
        // Only the ends lose spaces, tabs and CR LF; the double space inside the notes remains.
        QTest::newRow("campi rifilati prima del riempimento")
            << QStringList { " 01/01/2024\t", "  80,00 ", "\t70,00", "-1,25  ", " 900 ", " 7 ",
                   "  note  con spazi \r\n" }
            << QStringLiteral("Data: 01/01/2024  Peso: kg 80,00       Meta: kg 70,00       Resto: kg -1,25     "
                              "  Tot. kcal: 900         Vita: cm 7    Note: note  con spazi");
        // Date, weight, target and difference each get 10 columns and the waist 3, so "1234"
        // becomes "123".
        QTest::newRow("testi piu lunghi della colonna tagliati")
            << QStringList { "2024-01-01T10", "12345678901", "abcdefghijk", "-123456,789", "99", "1234", "n" }
            << QStringLiteral("Data: 2024-01-01  Peso: kg 1234567890  Meta: kg abcdefghij  Resto: kg -123456,78"
                              "  Tot. kcal: 99          Vita: cm 123  Note: n");
        // The notes are never cut, so all 250 characters follow the label.
        QTest::newRow("note lunghe non tagliate")
            << QStringList { "", "", "", "", "", "", QString(250, QLatin1Char('n')) }
            << QStringLiteral("Data:             Peso: kg             Meta: kg             Resto: kg           "
                              "  Tot. kcal:             Vita: cm      Note: ")
                + QString(250, QLatin1Char('n'));
    }

    void riga()
    {
        QFETCH(QStringList, campi);
        QFETCH(QString, attesa);
        // A whole day, whose person, meals and activity never appear in the line.
        const TScheda s = campioni::Scheda()
                              .con(Data, campi[0])
                              .con(Peso, campi[1])
                              .con(Obiettivo, campi[2])
                              .con(Differenza, campi[3])
                              .con(TotKcal_G1, campi[4])
                              .con(Girovita, campi[5])
                              .con(Note, campi[6]);
        const QString line = RigaElenco(s);
        QCOMPARE(line, attesa);
        // The fixed part is 125 characters: 18 for the date block, 21 each for weight and target,
        // 22 for the difference, 23 for calories, 14 for the waist and 6 for "Note: ".
        QCOMPARE(line.size(), 125 + Rifila(campi[6]).size());
    }
};

QTEST_GUILESS_MAIN(TestRigaElenco)
#include "tst_rigaelenco.moc"
