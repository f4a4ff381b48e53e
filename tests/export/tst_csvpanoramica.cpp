// The overview as CSV: the exact bytes a spreadsheet receives, and a refused write.
#include "export/CsvPanoramica.h"

#include <QBuffer>
#include <QTest>

using namespace panoramica;

// Checks the overview export two ways: Csv builds the bytes in memory, and ScriviCsv writes them
// to a device and reports whether the write went through.
class TestCsvPanoramica : public QObject
{
    Q_OBJECT

private slots:
    // Three rows cover the cases: a full row, an unreadable row and a sparse row. The expected
    // file starts with the UTF-8 byte order mark. Fields are separated by semicolons and lines end
    // in CRLF. Numbers use a decimal comma and two decimals, and dates are written dd/MM/yyyy.
    // Fields left unset come out empty.
    void byte()
    {
        Riga a;
        a.nome = QStringLiteral("Rossi; \"Mario\"");
        a.schede = 45;
        a.primaData = QDate(2025, 1, 1);
        a.ultimaData = QDate(2025, 2, 14);
        a.ultimoPeso = 85.6;
        a.obiettivo = 75;
        a.differenza = 10.6;
        a.variazione30 = -3;
        // 85.6 / 2.89 = 29.619..., which is written as "29,62".
        a.imc = 85.6 / (1.7 * 1.7);
        a.giorniDallUltima = 6;
        Riga b;
        // A line feed inside the name does not split the record: the field is quoted and the line
        // feed stays inside the quotes.
        b.nome = QStringLiteral("Città\nnuova");
        // An unreadable row shows "illeggibile" in the second column, and every column after it is
        // empty.
        b.leggibile = false;
        Riga c;
        c.nome = QStringLiteral("Bianchi");
        c.schede = 2;
        // A positive change keeps an explicit plus sign ("+0,50"), while the negative -3 in row a
        // becomes "-3,00".
        c.variazione30 = 0.5;
        // The name in row a holds both a semicolon and quotes, so it is quoted and each inner
        // quote is doubled. The accented row goes through toUtf8, so the expected bytes are UTF-8.
        const QByteArray attesi = QByteArray("\xEF\xBB\xBF")
            + "Diario;Schede;Prima scheda;Ultima scheda;Ultimo peso (kg);Peso obiettivo (kg);Differenza (kg);"
              "Ultimi 30 giorni (kg);I.M.C.;Giorni dall'ultima\r\n"
              "\"Rossi; \"\"Mario\"\"\";45;01/01/2025;14/02/2025;85,60;75,00;10,60;-3,00;29,62;6\r\n"
            + QString::fromUtf8("\"Città\nnuova\";illeggibile;;;;;;;;\r\n").toUtf8() + "Bianchi;2;;;;;;+0,50;;\r\n";
        QCOMPARE(Csv({ a, b, c }), attesi);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // The device output must be byte for byte the same as the in-memory result.
        QVERIFY(ScriviCsv(buffer, { a, b, c }));
        QCOMPARE(buffer.data(), attesi);
    }

    // A name a spreadsheet would take for a formula or a value stays text: an apostrophe in front,
    // inside quotes. Numbers keep their sign and stay numbers.
    void nomeComeFormula_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("attesa");
        // Each row gives only the expected data line; the header is cut off in nomeComeFormula.
        QTest::newRow("uguale") << QStringLiteral("=1+1") << QByteArray("\"'=1+1\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("meno") << QStringLiteral("-Rossi") << QByteArray("\"'-Rossi\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("piu") << QStringLiteral("+39 Bianchi") << QByteArray("\"'+39 Bianchi\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("chiocciola") << QStringLiteral("@SUM(A1)") << QByteArray("\"'@SUM(A1)\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("tabulazione") << QStringLiteral("\t=1") << QByteArray("\"'\t=1\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("ritorno, con punto e virgola")
            << QStringLiteral("\r=1;2") << QByteArray("\"'\r=1;2\";3;;;;;;-1,20;;\r\n");
        // A sign that is not the first character needs no guard, so the name is left unquoted.
        QTest::newRow("segno dentro il nome")
            << QStringLiteral("Rossi-Bianchi=1") << QByteArray("Rossi-Bianchi=1;3;;;;;;-1,20;;\r\n");
        // Names a spreadsheet would change into a number, a date, a time or a truth value.
        QTest::newRow("zeri in testa") << QStringLiteral("007") << QByteArray("\"'007\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("migliaia") << QStringLiteral("1.000") << QByteArray("\"'1.000\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("data") << QStringLiteral("1/2") << QByteArray("\"'1/2\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("mese") << QStringLiteral("Marzo 2025") << QByteArray("\"'Marzo 2025\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("ora") << QStringLiteral("3:30 pm") << QByteArray("\"'3:30 pm\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("tra parentesi") << QStringLiteral("(5)") << QByteArray("\"'(5)\";3;;;;;;-1,20;;\r\n");
        QTest::newRow("vero") << QStringLiteral("vero") << QByteArray("\"'vero\";3;;;;;;-1,20;;\r\n");
        // A space followed by a digit is still guarded, because a spreadsheet could read it as a
        // number.
        QTest::newRow("spazio e cifra") << QStringLiteral(" 5") << QByteArray("\"' 5\";3;;;;;;-1,20;;\r\n");
        // Text with a digit stays as it is.
        QTest::newRow("nome e anno") << QStringLiteral("Rossi 2025") << QByteArray("Rossi 2025;3;;;;;;-1,20;;\r\n");
        // A month name alone, or text that only contains a digit, is left as it is.
        QTest::newRow("mese da solo") << QStringLiteral("Marzo") << QByteArray("Marzo;3;;;;;;-1,20;;\r\n");
        QTest::newRow("Verona") << QStringLiteral("Verona") << QByteArray("Verona;3;;;;;;-1,20;;\r\n");
    }

    // Every case uses three sheets and a change of -1.2, so the tail of each line is always
    // "3;;;;;;-1,20;;".
    void nomeComeFormula()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, attesa);
        Riga r;
        r.nome = nome;
        r.schede = 3;
        r.variazione30 = -1.2;
        const QByteArray csv = Csv({ r });
        // The header has no CR of its own, so the first CRLF ends it. The "\r=1;2" name holds a
        // lone CR but comes after that point. The +2 skips the CRLF itself.
        const qsizetype inizio = csv.indexOf("\r\n") + 2;
        QCOMPARE(csv.mid(inizio), attesa);
    }

    // Even with no rows, writing to a read-only buffer must make ScriviCsv report failure.
    void scritturaRifiutata()
    {
        QByteArray dati;
        QBuffer soloLettura(&dati);
        QVERIFY(soloLettura.open(QIODevice::ReadOnly));
        // ignoreMessage also makes the test fail if this warning never appears, which shows that a
        // write was really attempted.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QVERIFY(!ScriviCsv(soloLettura, {}));
    }
};

QTEST_GUILESS_MAIN(TestCsvPanoramica)
#include "tst_csvpanoramica.moc"
