// The spreadsheet writer: exact bytes, one line, escaping, a device that fails part-way.
#include "export/FoglioExcel.h"

#include <QBuffer>
#include <QTest>

namespace {

// A device that takes the first `limite` bytes and refuses everything after them.
class DispositivoCheCede : public QIODevice
{
public:
    // The device opens itself write-only, so ScriviFoglio always receives an open device.
    explicit DispositivoCheCede(qint64 limite)
        : m_limite(limite)
    {
        open(QIODevice::WriteOnly);
    }
    // The bytes accepted so far. A test compares them with the start of the full output.
    QByteArray scritti;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts bytes until the limit is reached, giving a short count when a write crosses it, and
    // returns -1 once it is full. For example, with a limit of 10, a 25-byte write stores 10 and
    // returns 10, and the next write returns -1. ScriviFoglio must treat both the short count and
    // the -1 as a failure.
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 room = m_limite - scritti.size();
        // A limit of 0 refuses the very first write.
        if (room <= 0)
            return -1;
        const qint64 n = std::min(room, len);
        scritti.append(data, n);
        return n;
    }

private:
    qint64 m_limite;
};

// The file as it must be, spelled out fragment by fragment.
QByteArray testaAttesa()
{
    // The fragments are joined with no whitespace between them. The meta charset declares
    // windows-1252, which is the encoding the cell texts must use.
    return QByteArrayLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">"
        "<head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml>"
        "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
        "<x:Name>Diario Pesalibro</x:Name>"
        "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
        "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow>"
        "</x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents>"
        "<x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios>"
        "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>"
        "</xml><![endif]-->"
        "</head><body><table x:str>");
}

QByteArray intestazioneAttesa()
{
    // There are 23 heading cells, each a width followed by a text. The accented heading is spelled
    // as a single windows-1252 byte.
    const char* const headings[][2] = {
        { "250", "Cognome e nome" },
        { "120", "Sesso" },
        { "180", "Data di nascita" },
        { "180", "Statura in cm" },
        { "200", "Recapito telefonico" },
        { "180", "Peso rilevato" },
        { "180", "Data rilevamento" },
        { "180", "Peso obiettivo" },
        { "180", "Differenza" },
        { "400", "Colazione" },
        { "180", "Kcal colazione" },
        { "400", "Spuntino" },
        { "180", "Kcal spuntino" },
        { "400", "Pranzo" },
        { "180", "Kcal pranzo" },
        { "400", "Merenda" },
        { "180", "Kcal merenda" },
        { "400", "Cena" },
        { "180", "Kcal cena" },
        { "180", "Totale kcal" },
        { "400", "Attivit\xE0 fisica praticata" },
        { "180", "Girovita" },
        { "400", "Note" },
    };
    QByteArray out = "<tr>";
    for (const auto& h : headings)
        out += QByteArray("<td style=\"text-align: left; font-weight: bold;\" width=") + h[0] + ">" + h[1] + "</td>";
    return out + "</tr>";
}

// Always builds 23 cells and fills the missing ones with empty text, so callers list only the
// leading cells they care about.
QByteArray rigaAttesa(const QList<QByteArray>& cells)
{
    QByteArray out = "<tr>";
    for (int c = 0; c < 23; ++c)
        out += "<td style=\"text-align: left;\">" + (c < cells.size() ? cells[c] : QByteArray()) + "</td>";
    return out + "</tr>";
}

const QByteArray kCoda = "</table></body></html>";

// Pads up to 23 strings; a longer list is kept as it is.
QStringList celle(std::initializer_list<QString> values)
{
    QStringList row(values);
    while (row.size() < 23)
        row << QString();
    return row;
}

// "FAILED" stands in for a failed write, so a QCOMPARE shows the failure instead of an empty or
// partial file.
QByteArray esporta(const QList<QStringList>& rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!esportazione::ScriviFoglio(&buffer, rows))
        return "FAILED";
    return buffer.data();
}

} // namespace

class TestFoglioExcel : public QObject
{
    Q_OBJECT

private slots:
    // With no rows, the file is the head, the heading row and the closing tags.
    void diarioVuotoHaSoloIntestazione()
    {
        const QByteArray bytes = esporta({});
        QCOMPARE(bytes, testaAttesa() + intestazioneAttesa() + kCoda);
    }

    // Rows are written in the order given. In the third row, the spaces around the name are
    // trimmed and the empty cells stay empty.
    void treSchedeInOrdine()
    {
        QList<QStringList> rows;
        rows << celle({ "Rossi Mario", "M", "01/02/1970", "178", "333 1234567", "82,50", "03/03/2024", "75,00", "7,50",
            "caffè e latte", "120", "mela", "60", "pasta al pomodoro", "550", "yogurt", "90", "pesce e verdure", "480",
            "1300", "corsa 30'", "95", "prima settimana" });
        rows << celle({ "Rossi Mario", "M", "01/02/1970", "178", "", "81,90", "04/03/2024", "75,00", "6,90" });
        rows << celle({ "  Rossi Mario  ", "", "", "", "", "81,00" });
        const QByteArray bytes = esporta(rows);

        QByteArray expected = testaAttesa() + intestazioneAttesa();
        expected += rigaAttesa({ "Rossi Mario", "M", "01/02/1970", "178", "333 1234567", "82,50", "03/03/2024", "75,00",
            "7,50", "caff\xE8 e latte", "120", "mela", "60", "pasta al pomodoro", "550", "yogurt", "90",
            "pesce e verdure", "480", "1300", "corsa 30'", "95", "prima settimana" });
        expected += rigaAttesa({ "Rossi Mario", "M", "01/02/1970", "178", "", "81,90", "04/03/2024", "75,00", "6,90" });
        expected += rigaAttesa({ "Rossi Mario", "", "", "", "", "81,00" });
        expected += kCoda;
        QCOMPARE(bytes, expected);
        // Four rows: the heading plus the three sheets, with 23 cells each.
        QCOMPARE(bytes.count("<tr>"), 4);
        QCOMPARE(bytes.count("<td "), 4 * 23);
    }

    void nessunRitornoACapo()
    {
        // The file is one line: no fragment, row or ending brings a line break of its own.
        const QByteArray bytes = esporta({ celle({ "a", "b" }), celle({ "c" }) });
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(bytes.endsWith("</html>"));
        // Unlike the CSV file, this file has no byte order mark.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    }

    // The ampersand and angle brackets become entities, and an entity that is already written is
    // escaped again. Surrounding whitespace, CR and LF included, is trimmed. Quotes pass through
    // unchanged. Characters that windows-1252 has keep their byte, and a character it lacks
    // becomes "?".
    void cellaEscapata_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("scritto");
        QTest::newRow("and e angolari") << QStringLiteral("R&D <test>") << QByteArray("R&amp;D &lt;test&gt;");
        QTest::newRow("entita gia scritta") << QStringLiteral("&amp;") << QByteArray("&amp;amp;");
        QTest::newRow("rifilata") << QStringLiteral("\t 72,50 \r\n") << QByteArray("72,50");
        QTest::newRow("virgolette restano") << QStringLiteral("\"ok\" 'sì'") << QByteArray("\"ok\" 's\xEC'");
        QTest::newRow("euro") << QStringLiteral("5 €") << QByteArray("5 \x80");
        QTest::newRow("fuori dalla 1252") << QStringLiteral("中") << QByteArray("?");
    }
    void cellaEscapata()
    {
        QFETCH(QString, testo);
        QFETCH(QByteArray, scritto);
        // The text goes in the second column, so the first cell of the expected row is empty.
        const QByteArray bytes = esporta({ celle({ QString(), testo }) });
        QCOMPARE(bytes, testaAttesa() + intestazioneAttesa() + rigaAttesa({ "", scritto }) + kCoda);
    }

    void rigaCortaHaCelleVuote()
    {
        // A plain one-item list, not padded by celle, must still give a full 23-cell row.
        const QByteArray bytes = esporta({ QStringList { QStringLiteral("solo") } });
        QCOMPARE(bytes, testaAttesa() + intestazioneAttesa() + rigaAttesa({ "solo" }) + kCoda);
    }

    void dispositivoCheCede_data()
    {
        QTest::addColumn<qint64>("limite");
        // The limits fall at different points: none at all, inside the first fragment, inside the
        // head, inside the heading row, and inside a data row.
        QTest::newRow("niente") << qint64(0);
        QTest::newRow("dentro il primo frammento") << qint64(10);
        QTest::newRow("nella testa") << qint64(400);
        QTest::newRow("nell'intestazione") << qint64(testaAttesa().size() + 50);
        // Each data row here is about 818 bytes: 23 cells at 35 bytes of markup each, 9 bytes of
        // row tags and a few letters. An offset of 900 past the heading row therefore lands in the
        // second row.
        QTest::newRow("nella seconda riga") << qint64(testaAttesa().size() + intestazioneAttesa().size() + 900);
        // -1 is resolved in the test to one byte short of the full file, because the size depends
        // on the rows. The very last write must be checked too.
        QTest::newRow("un byte prima della fine") << qint64(-1);
    }
    void dispositivoCheCede()
    {
        QFETCH(qint64, limite);
        const QList<QStringList> rows = { celle({ "Uno", "F" }), celle({ "Due", "M" }), celle({ "Tre" }) };
        const QByteArray full = esporta(rows);
        // Turns the -1 marker into full.size() - 1.
        if (limite < 0)
            limite = full.size() - 1;

        DispositivoCheCede device(limite);
        QVERIFY(!esportazione::ScriviFoglio(&device, rows));
        // What went out before the failure is the start of the file, nothing else.
        QVERIFY(device.scritti.size() <= limite);
        // Whatever reached the device is a prefix of the correct file and never goes beyond the
        // limit.
        QCOMPARE(device.scritti, full.left(device.scritti.size()));
    }

    // A large diary goes out in several blocks, a cell far longer than a block included: the bytes
    // are the same as row by row, and a device that gives up late still holds a clean start.
    void moltiRigheInPiuBlocchi()
    {
        QList<QStringList> rows;
        QByteArray expected = testaAttesa() + intestazioneAttesa();
        for (int i = 0; i < 3000; ++i) {
            // The note mixes characters that need escaping with "ù", which becomes "&lt;", "&gt;",
            // "&amp;" and a single windows-1252 byte.
            const QString note = QStringLiteral("nota <%1> & più").arg(i);
            rows << celle({ QStringLiteral("Persona %1").arg(i), "F", "", "", "", "70,00", "", "", "", "", "", "", "",
                "", "", "", "", "", "", "", "", "", note });
            expected += rigaAttesa(
                { "Persona " + QByteArray::number(i), "F", "", "", "", "70,00", "", "", "", "", "", "", "", "", "", "",
                    "", "", "", "", "", "", "nota &lt;" + QByteArray::number(i) + "&gt; &amp; pi\xF9" });
            if (i == 1500) {
                // An extra row is added once. Its 400000 ampersands grow to 5 bytes each, giving a
                // single cell of 2,000,000 bytes.
                rows << celle({ QString(400000, QLatin1Char('&')) });
                expected += rigaAttesa({ QByteArray("&amp;").repeated(400000) });
            }
        }
        expected += kCoda;
        // About 3000 rows of roughly 850 bytes, plus the 2 MB cell, keep the file well above 4
        // MiB.
        QVERIFY(expected.size() > 4 * 1024 * 1024);
        QCOMPARE(esporta(rows), expected);

        // The limit leaves out only the last 100000 bytes, so the failure comes late in the
        // writing.
        DispositivoCheCede device(expected.size() - 100000);
        QVERIFY(!esportazione::ScriviFoglio(&device, rows));
        // Over 3 MiB went through before the refusal, and that part must still match the expected
        // file exactly.
        QVERIFY(device.scritti.size() > 3 * 1024 * 1024);
        QCOMPARE(device.scritti, expected.left(device.scritti.size()));
    }

    // A device whose limit equals the file size exactly must report success and hold the whole
    // file.
    void dispositivoAbbastanzaGrande()
    {
        const QList<QStringList> rows = { celle({ "Uno" }) };
        const QByteArray full = esporta(rows);
        DispositivoCheCede device(full.size());
        QVERIFY(esportazione::ScriviFoglio(&device, rows));
        QCOMPARE(device.scritti, full);
    }
};

QTEST_GUILESS_MAIN(TestFoglioExcel)
#include "tst_foglioexcel.moc"
