// The overview's CSV as LibreOffice Calc opens it for an Italian user: awkward rows written by the
// real writer, converted headless to a flat OpenDocument spreadsheet, and every cell read back.
// A text cell holds exactly the text written, a number cell is a number of the written value shown
// with the decimal comma, a date cell the written date shown as written, an empty cell stays empty.
#include "export/CsvPanoramica.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>

using namespace panoramica;

namespace {

// Long enough for LibreOffice's first start in a fresh profile on a slow machine.
constexpr int kAttesaMs = 120000;

struct Cella
{
    QString tipo; // office:value-type: "string", "float", "date"...; empty for an empty cell
    QString valore; // office:value or office:date-value
    QString testo; // the text shown, paragraphs joined by line breaks
};

// The cells of the first sheet of a flat OpenDocument spreadsheet, row by row, without the empty
// cells at the end of a row.
QList<QList<Cella>> leggiFods(const QByteArray& xml, QString* errore)
{
    static const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    static const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    static const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    QList<QList<Cella>> righe;
    QXmlStreamReader x(xml);
    QList<Cella> riga;
    Cella cella;
    int ripetiCella = 1, ripetiRiga = 1, paragrafi = 0;
    bool inCella = false, inParagrafo = false, inTabella = false;
    while (!x.atEnd()) {
        x.readNext();
        const QStringView ns = x.namespaceUri(), nome = x.name();
        if (x.isStartElement()) {
            const QXmlStreamAttributes a = x.attributes();
            if (ns == table && nome == u"table") {
                inTabella = true;
            } else if (ns == table && nome == u"table-row" && inTabella) {
                riga.clear();
                ripetiRiga = qMax(1, a.value(table, QStringLiteral("number-rows-repeated")).toInt());
            } else if (ns == table && (nome == u"table-cell" || nome == u"covered-table-cell") && inTabella) {
                inCella = true;
                paragrafi = 0;
                cella = Cella { a.value(office, QStringLiteral("value-type")).toString(),
                    a.hasAttribute(office, QStringLiteral("date-value"))
                        ? a.value(office, QStringLiteral("date-value")).toString()
                        : a.value(office, QStringLiteral("value")).toString(),
                    QString() };
                ripetiCella = qMax(1, a.value(table, QStringLiteral("number-columns-repeated")).toInt());
            } else if (ns == text && nome == u"p" && inCella) {
                if (paragrafi++ > 0)
                    cella.testo += QLatin1Char('\n');
                inParagrafo = true;
            } else if (ns == text && nome == u"s" && inParagrafo) {
                cella.testo += QString(qMax(1, a.value(text, QStringLiteral("c")).toInt()), QLatin1Char(' '));
            } else if (ns == text && nome == u"tab" && inParagrafo) {
                cella.testo += QLatin1Char('\t');
            } else if (ns == text && nome == u"line-break" && inParagrafo) {
                cella.testo += QLatin1Char('\n');
            }
        } else if (x.isCharacters() && inParagrafo) {
            cella.testo += x.text();
        } else if (x.isEndElement()) {
            if (ns == text && nome == u"p") {
                inParagrafo = false;
            } else if (ns == table && (nome == u"table-cell" || nome == u"covered-table-cell") && inCella) {
                inCella = false;
                for (int i = 0; i < ripetiCella && i < 1000; ++i)
                    riga << cella;
            } else if (ns == table && nome == u"table-row" && inTabella) {
                while (!riga.isEmpty() && riga.constLast().tipo.isEmpty() && riga.constLast().testo.isEmpty())
                    riga.removeLast();
                for (int i = 0; i < ripetiRiga && !riga.isEmpty(); ++i)
                    righe << riga;
            } else if (ns == table && nome == u"table") {
                break; // the first sheet only
            }
        }
    }
    if (x.hasError())
        *errore = x.errorString();
    return righe;
}

// The cells of a CSV file as written: semicolons between cells, CR LF between lines, quoted cells
// with their quotes doubled (RFC 4180), after the byte order mark.
QList<QStringList> leggiCsv(const QByteArray& csv)
{
    const QString t = QString::fromUtf8(csv.mid(3));
    QList<QStringList> righe;
    QStringList riga;
    QString cella;
    bool virgolette = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (virgolette) {
            if (c == u'"' && i + 1 < t.size() && t.at(i + 1) == u'"')
                cella += t.at(++i);
            else if (c == u'"')
                virgolette = false;
            else
                cella += c;
        } else if (c == u'"') {
            virgolette = true;
        } else if (c == u';') {
            riga << cella;
            cella.clear();
        } else if (c == u'\r' && i + 1 < t.size() && t.at(i + 1) == u'\n') {
            righe << (riga << cella);
            riga.clear();
            cella.clear();
            ++i;
        } else {
            cella += c;
        }
    }
    return righe;
}

Riga riga(const QString& nome, qint64 schede = 1)
{
    Riga r;
    r.nome = nome;
    r.schede = schede;
    return r;
}

// Rows that try every rule of the writer: quotes, separators and line breaks in a name, names a
// spreadsheet would take for a formula or a value, letters beyond ASCII, signs, zero, empty cells,
// an unreadable diary.
QList<Riga> righeScomode()
{
    QList<Riga> righe;
    Riga a = riga(QStringLiteral("Rossi; \"Mario\""), 45);
    a.primaData = QDate(2025, 1, 1);
    a.ultimaData = QDate(2025, 2, 14);
    a.ultimoPeso = 82.5;
    a.obiettivo = 75;
    a.differenza = 7.5;
    a.variazione30 = -3.1;
    a.imc = 82.5 / (1.7 * 1.7);
    a.giorniDallUltima = 6;
    righe << a;
    Riga b = riga(QStringLiteral("Città\nnuova"));
    b.leggibile = false;
    righe << b;
    Riga c = riga(QStringLiteral("Bianchi"), 2);
    c.variazione30 = 0.5;
    c.ultimaData = QDate(2025, 12, 31);
    c.giorniDallUltima = -3;
    righe << c;
    Riga d = riga(QStringLiteral("Niccolò Ça – «Zoë» €"), 1000);
    d.ultimoPeso = 104.05;
    d.variazione30 = 0;
    righe << d;
    for (const char* nome : { "=1+1", "+39 Bianchi", "-Rossi", "@SUM(A1)", "\t=1", "Riga\r\nnuova", "A  doppio ", "007",
             "1.000", "1/2", "3:30", "50%", "(5)", "1e3", "marzo 2025", "VERO", "Rossi 2025", "Rossi-Bianchi=1" })
        righe << riga(QString::fromUtf8(nome));
    return righe;
}

} // namespace

class TestCsvLibreOffice : public QObject
{
    Q_OBJECT

private slots:
    void apertoDaCalc()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("LibreOffice (soffice) is missing: scripts/install-deps.sh --test installs it");
            QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps.sh --test installs it");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray csv = Csv(righeScomode());
        {
            QFile f(dir.filePath(QStringLiteral("panoramica.csv")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(ScriviCsv(f, righeScomode()));
        }
        QProcess calc;
        // An Italian user's LibreOffice, in a profile of its own so that no other copy interferes.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
        calc.setProcessEnvironment(env);
        // The import as the CSV dialog offers it: semicolon, double quote, UTF-8, from line 1, every
        // column standard, Italian, quoted cells not forced to text, special numbers detected (the
        // reading that turns the most cells into values).
        calc.start(soffice,
            { QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("-env:UserInstallation=")
                    + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profilo"))).toString(QUrl::FullyEncoded),
                QStringLiteral("--infilter=Text - txt - csv (StarCalc):59,34,76,1,,1040,false,true"),
                QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                dir.filePath(QStringLiteral("uscita")), dir.filePath(QStringLiteral("panoramica.csv")) });
        if (!calc.waitForFinished(kAttesaMs)) {
            calc.kill();
            calc.waitForFinished();
            QFAIL(qPrintable(QStringLiteral("LibreOffice did not convert the file within %1 s: %2")
                                 .arg(kAttesaMs / 1000)
                                 .arg(QString::fromLocal8Bit(calc.readAllStandardError()))));
        }
        QFile fods(dir.filePath(QStringLiteral("uscita/panoramica.fods")));
        QVERIFY2(fods.open(QIODevice::ReadOnly),
            qPrintable(QString::fromLocal8Bit(calc.readAllStandardOutput() + calc.readAllStandardError())));
        QString errore;
        const QList<QList<Cella>> foglio = leggiFods(fods.readAll(), &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));

        const QList<QStringList> scritte = leggiCsv(csv);
        QCOMPARE(scritte.size(), righeScomode().size() + 1);
        QCOMPARE(scritte.at(1).at(ColPeso), QStringLiteral("82,50"));
        QCOMPARE(foglio.size(), scritte.size());
        const QLocale italiano(QLocale::Italian, QLocale::Italy);
        static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+(,[0-9]+)?$"));
        static const QRegularExpression data(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
        for (qsizetype r = 0; r < scritte.size(); ++r) {
            QCOMPARE(scritte.at(r).size(), kNumeroColonne);
            for (qsizetype c = 0; c < kNumeroColonne; ++c) {
                const QString scritta = scritte.at(r).at(c);
                const Cella letta = c < foglio.at(r).size() ? foglio.at(r).at(c) : Cella();
                const QByteArray dove = QStringLiteral("row %1, column %2, written \"%3\", shown \"%4\" (%5)")
                                            .arg(r + 1)
                                            .arg(c + 1)
                                            .arg(scritta, letta.testo, letta.tipo)
                                            .toUtf8();
                if (scritta.isEmpty()) {
                    QVERIFY2(letta.tipo.isEmpty() && letta.testo.isEmpty(), dove.constData());
                } else if (c != ColDiario && r > 0 && numero.match(scritta).hasMatch()) {
                    const double atteso = QString(scritta).replace(u',', u'.').toDouble();
                    QVERIFY2(letta.tipo == u"float", dove.constData());
                    QVERIFY2(std::abs(letta.valore.toDouble() - atteso) < 1e-9, dove.constData());
                    // Shown with the decimal comma, never a point; "82,50" may show as "82,5".
                    bool ok = false;
                    QVERIFY2(!letta.testo.contains(u'.')
                            && std::abs(italiano.toDouble(letta.testo, &ok) - atteso) < 1e-9 && ok,
                        dove.constData());
                    QVERIFY2(atteso == std::trunc(atteso) || letta.testo.contains(u','), dove.constData());
                } else if (c != ColDiario && r > 0 && data.match(scritta).hasMatch()) {
                    QVERIFY2(letta.tipo == u"date", dove.constData());
                    QCOMPARE(
                        letta.valore, QDate::fromString(scritta, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate));
                    QCOMPARE(letta.testo, scritta);
                } else {
                    // A spreadsheet cell breaks lines with LF alone: a CR, alone or before a LF,
                    // shows as one line break.
                    QString attesa = scritta;
                    attesa.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
                    QVERIFY2(letta.tipo == u"string", dove.constData());
                    QCOMPARE(letta.testo, attesa);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvLibreOffice)
#include "tst_csvlibreoffice.moc"
