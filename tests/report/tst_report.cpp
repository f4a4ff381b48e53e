// The report engine and the two designs, checked on the prepared pages as data, and the painter
// checked through the PDF it writes.
#include "data/Impostazioni.h"
#include "report/Designs.h"
#include "report/Painter.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The expected boxes are written to two decimals, so this tolerance lets a difference of 0.01 pass
// and fails one of 0.02: vicino(46.87, 46.88) is true, vicino(46.87, 46.89) is false.
constexpr double kTolleranza = 0.011;
// Ten millimetres in report units. List items must start at or below this offset, and the list's
// bottom limit is the page height less this value.
constexpr double kMargine = 10 * kUnitaPerMm; // the list report's margins

// The comparison is strict, so a difference exactly equal to the tolerance counts as a mismatch.
bool vicino(double a, double b)
{
    return std::abs(a - b) < kTolleranza;
}
// Each of the four coordinates must match on its own, so a box of the right size in the wrong
// place still fails.
bool vicino(const QRectF& a, const QRectF& b)
{
    return vicino(a.x(), b.x()) && vicino(a.y(), b.y()) && vicino(a.width(), b.width())
        && vicino(a.height(), b.height());
}
// Used only in failure messages, so a box that misses its place shows where it actually landed.
QString testoRettangolo(const QRectF& r)
{
    return QStringLiteral("%1, %2, %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A device that takes the first `limite` bytes and refuses everything after them.
class DispositivoCheCede : public QIODevice
{
public:
    // The device opens itself write-only straight away, because QIODevice refuses writes on a
    // closed device. A test can therefore hand it to the writer at once.
    explicit DispositivoCheCede(qint64 limite)
        : m_limite(limite)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    // Nothing reads from this device; -1 reports an error to any caller that tries.
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts whatever still fits and reports a short count. With a limit of 500, a write of 300
    // returns 300, the next write of 300 returns 200, and every later write returns -1, which the
    // writer must treat as a failure.
    qint64 writeData(const char*, qint64 len) override
    {
        const qint64 room = m_limite - m_scritti;
        if (room <= 0)
            return -1;
        const qint64 n = std::min(room, len);
        m_scritti += n;
        return n;
    }

private:
    // Total bytes the device will ever accept, counted over its whole life rather than per write.
    qint64 m_limite;
    // Bytes accepted so far; writeData keeps it at or below m_limite.
    qint64 m_scritti = 0;
};

// A sheet whose every field holds a text of its own, so a field printed in the wrong box shows.
TScheda schedaCompilata()
{
    // Starts from an empty sheet, so any field not set below stays empty.
    TScheda s;
    // The surrounding spaces make trimming visible: the printed box must show "Rossi Maria".
    s[Paziente] = QStringLiteral("  Rossi Maria  ");
    s[Sesso] = QStringLiteral("F");
    s[DataNasc] = QStringLiteral("12/04/1975");
    s[Statura] = QStringLiteral("168");
    s[Recapito] = QStringLiteral("333 1234567");
    s[Peso] = QStringLiteral("72,40");
    s[Data] = QStringLiteral("05/03/2024");
    s[Obiettivo] = QStringLiteral("65,00");
    s[Differenza] = QStringLiteral("7,40");
    s[Colazione_G1] = QStringLiteral("Latte parzialmente scremato e fette biscottate");
    s[Spuntino_G1] = QStringLiteral("Una mela");
    s[Pranzo_G1] = QStringLiteral("Risotto allo zafferano, insalata verde");
    s[Merenda_G1] = QStringLiteral("Tè verde e due biscotti secchi");
    s[Cena_G1] = QStringLiteral("Orata alla griglia con zucchine");
    // Each meal i gets numbers of its own: for i = 2, "12,5", "22,2", "32,8" and "302". The loop
    // relies on each kind's five meal fields being consecutive, since it indexes them as
    // ColProteine_G1 + i.
    for (int i = 0; i < 5; ++i) {
        s[ColProteine_G1 + i] = QStringLiteral("%1,5").arg(10 + i);
        s[ColGrassi_G1 + i] = QStringLiteral("%1,2").arg(20 + i);
        s[ColCarbo_G1 + i] = QStringLiteral("%1,8").arg(30 + i);
        s[ColKcal_G1 + i] = QStringLiteral("%1").arg(300 + i);
    }
    // Equals the sum of the five kcal values set above, 300+301+302+303+304 = 1510. It is still
    // stored as a plain field, not computed.
    s[TotKcal_G1] = QStringLiteral("1510");
    s[Attivita] = QStringLiteral("Camminata veloce 40 minuti");
    s[Girovita] = QStringLiteral("84");
    s[Note] = QStringLiteral("Dormito bene");
    return s;
}

// A missing item aborts the whole test program through qFatal instead of failing one check,
// because callers need a valid reference to go on.
const PreparedItem& elemento(const PreparedPage& page, const QString& name)
{
    const PreparedItem* item = page.find(name);
    if (!item)
        qFatal("no prepared item %s", qPrintable(name));
    return *item;
}

// Position of the item by pointer difference from the start of page.items. This is meaningful only
// when item refers to an element of that same list. Comparing two positions shows which item comes
// first on the page.
int indice(const PreparedPage& page, const PreparedItem& item)
{
    return int(&item - page.items.constData());
}

// Every line of every text item called `name`, over all pages, in page order.
QStringList righeStampate(const PreparedReport& r, const QString& name)
{
    // Pages are walked in order and items within each page, so the result can be compared in one
    // step with the list that was prepared.
    QStringList all;
    for (const PreparedPage& page : r.pages)
        for (const PreparedItem& item : page.items)
            if (item.name == name)
                all += item.text();
    return all;
}

// Today as the tests set it, written as the program writes dates.
QString oggiScritto()
{
    // The same day init pins the clock to, formatted by the program's own date function, so the
    // tests do not depend on the date format.
    return impostazioni::testoData(QDate(2024, 3, 5));
}

QString eseguibile(const QString& name)
{
    // Returns an empty string when the tool is not on the path; the PDF tests use that to skip.
    return QStandardPaths::findExecutable(name);
}

// The text pdftotext finds in a PDF file, pages separated by form feeds.
QString testoPdf(const QString& path)
{
    // The process is started even when the path is empty; it then fails to start and the function
    // returns an empty string.
    QProcess p;
    // "-layout" keeps the printed columns together on each line, and "-" sends the text to
    // standard output instead of a file.
    p.start(eseguibile(QStringLiteral("pdftotext")), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // A timeout after 60 s or a non-zero exit both give an empty string, which callers check for.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds n distinct list lines. Day i % 28 + 1 always stays between 01 and 28, and the six-digit
// counter makes a search for one line match no other. For example, i = 53 gives "Data: 26/01/2024
// Peso: kg riga000053".
QStringList righeElenco(int n)
{
    // Lines are numbered from 1, so line i is rows[i - 1].
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows.append(QStringLiteral("Data: %1/01/2024  Peso: kg riga%2")
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i, 6, 10, QLatin1Char('0')));
    return rows;
}

} // namespace

// QTest runs every private slot below as a test function, with init before each one and cleanup
// after it.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    // Pins the program's clock to 5 March 2024, so dates printed by the reports are predictable.
    void init();
    // Passes an empty function to clear the fixed clock. This also undoes the later clock change
    // made inside dataSoloNelleEspressioni.
    void cleanup();

    // The day sheet.
    void schedaCaselle_data();
    void schedaCaselle();
    void schedaRiquadriDietroAiValori_data();
    void schedaRiquadriDietroAiValori();
    void testoStampato_data();
    void testoStampato();
    void schedaUnaPaginaA4();
    void schedaImmagini();
    void schedaParentesiQuadre();

    // The list report.
    void riepilogoVuoto();
    void riepilogoSuPiuPagine_data();
    void riepilogoSuPiuPagine();
    void riepilogoCentomilaRighe();
    void riepilogoOrientamento();

    // The engine.
    void dataSoloNelleEspressioni();
    void preparaDiNuovo();
    void righeTaglioInAltezza();
    void testoVisibile();
    void ordineDiStampa_data();
    void ordineDiStampa();

    // The painter.
    void pdfSuDispositivoCheCede();
    void pdfScheda();
    void pdfRiepilogo();
    void pdfPaginaPerPagina();
};

void TestReport::init()
{
    impostazioni::impostaOrologio([] { return QDate(2024, 3, 5); });
}

void TestReport::cleanup()
{
    impostazioni::impostaOrologio({});
}

// One row per text item of the day sheet: its name, expected box, text, size in points, boldness,
// colour and horizontal alignment.
void TestReport::schedaCaselle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<double>("punti");
    QTest::addColumn<bool>("grassetto");
    QTest::addColumn<QColor>("colore");
    QTest::addColumn<int>("allineamento");

    // Value texts and headings are black; captions use this brown.
    const QColor nero(Qt::black);
    const QColor marrone(0xA5, 0x2A, 0x2A);
    // Alignments are stored as plain ints so they compare with int(item.style.hAlign).
    const int sx = Qt::AlignLeft;
    const int cx = Qt::AlignHCenter;
    const int dx = Qt::AlignRight;
    // The item name also serves as the row's tag, so a failure names the box that went wrong.
    auto riga = [](const char* name, QRectF box, const QString& testo, double punti, bool grassetto,
                    const QColor& colore, int allineamento) {
        QTest::newRow(name) << QString::fromLatin1(name) << box << testo << punti << grassetto << colore
                            << allineamento;
    };
    // Value boxes are all 12.85 high, 7 pt, regular and black; only their place, width, text and
    // alignment vary.
    auto dato = [&](const char* name, double x, double y, double w, const QString& testo, int a) {
        riga(name, QRectF(x, y, w, 12.85), testo, 7, false, nero, a);
    };
    // Captions are all 11.34 high, 7 pt, bold, brown and left-aligned.
    auto didascalia = [&](const char* name, double x, double y, double w, const char* testo) {
        riga(name, QRectF(x, y, w, 11.34), QString::fromUtf8(testo), 7, true, marrone, sx);
    };

    // The expected title is trimmed, while schedaCaselle passes it with spaces around.
    riga("txtNome", QRectF(46.87, 46.87, 699.21, 16.63), QStringLiteral("Diario di Maria"), 10, true, nero, cx);
    riga("titResponsabile", QRectF(45.35, 89.95, 699.21, 15.12), QStringLiteral("DATI PERSONALI"), 9, true, nero, cx);
    didascalia("Memo3", 45.35, 117.17, 245.67, "COGNOME E NOME");
    didascalia("Memo6", 404.41, 117.17, 68.03, "SESSO");
    didascalia("Memo7", 483.78, 117.17, 132.28, "DATA DI NASCITA");
    // The sheet holds "  Rossi Maria  "; the box must show it trimmed.
    dato("txtPaziente", 49.13, 132.28, 339.40, QStringLiteral("Rossi Maria"), sx);
    dato("txtSesso", 408.19, 132.28, 59.72, QStringLiteral("F"), cx);
    dato("txtDataNasc", 487.56, 132.28, 256.25, QStringLiteral("12/04/1975"), cx);
    didascalia("Memo4", 45.35, 154.96, 245.67, "RECAPITO TELEFONICO");
    didascalia("Memo5", 483.78, 154.96, 245.67, "STATURA");
    dato("txtRecapito", 49.13, 170.83, 422.55, QStringLiteral("333 1234567"), sx);
    // The unit is added to the stored "168".
    dato("txtStatura", 487.56, 170.83, 256.25, QStringLiteral("168 cm"), cx);
    riga("Memo1", QRectF(45.35, 283.46, 699.21, 15.12), QStringLiteral("ALIMENTI ASSUNTI"), 9, true, nero, cx);

    // yd, yc and ym are the tops of the caption, the food box and the nutrient row. n selects
    // which of the five values schedaCompilata stored for that meal.
    struct Pasto
    {
        const char* didascalia;
        const char* testo;
        const char* campo;
        const char* pref;
        double yd, yc, ym;
        QString cibo;
        int n;
    };
    const Pasto pasti[] = {
        { "Memo2", "COLAZIONE", "Colazione", "Col", 309.92, 325.80, 347.72,
            QStringLiteral("Latte parzialmente scremato e fette biscottate"), 0 },
        { "Memo22", "SPUNTINO", "Spuntino", "Spu", 369.64, 385.51, 407.43, QStringLiteral("Una mela"), 1 },
        { "Memo35", "PRANZO", "Pranzo", "Pra", 430.87, 446.74, 468.66,
            QStringLiteral("Risotto allo zafferano, insalata verde"), 2 },
        { "Memo45", "MERENDA", "Merenda", "Mer", 491.34, 507.21, 529.13,
            QStringLiteral("Tè verde e due biscotti secchi"), 3 },
        { "Memo62", "CENA", "Cena", "Cen", 551.81, 567.69, 589.61, QStringLiteral("Orata alla griglia con zucchine"),
            4 },
    };
    // Each meal gives six rows. For Spuntino (n = 1): caption at 369.64, food at 385.51, and a
    // nutrient row at 407.43 with "Proteine: 11,5", "Grassi: 21,2", "Carboidrati: 31,8" and "KCAL:
    // 301".
    for (const Pasto& p : pasti) {
        didascalia(p.didascalia, 45.35, p.yd, 245.67, p.testo);
        // For example "txt" + "Cena" + "_G1" gives "txtCena_G1".
        const QByteArray cibo = QByteArrayLiteral("txt") + p.campo + "_G1";
        dato(cibo.constData(), 49.13, p.yc, 615.31, p.cibo, sx);
        // For example "txtSpuProteine_G1"; the short prefix and the full meal word name different
        // fields.
        const QByteArray pro = QByteArrayLiteral("txt") + p.pref + "Proteine_G1";
        const QByteArray gra = QByteArrayLiteral("txt") + p.pref + "Grassi_G1";
        const QByteArray car = QByteArrayLiteral("txt") + p.pref + "Carbo_G1";
        const QByteArray kca = QByteArrayLiteral("txt") + p.pref + "Kcal_G1";
        riga(pro.constData(), QRectF(49.13, p.ym, 139.84, 12.85), QStringLiteral("Proteine: %1,5").arg(10 + p.n), 7,
            false, nero, sx);
        riga(gra.constData(), QRectF(207.87, p.ym, 139.84, 12.85), QStringLiteral("Grassi: %1,2").arg(20 + p.n), 7,
            false, nero, sx);
        riga(car.constData(), QRectF(366.61, p.ym, 139.84, 12.85), QStringLiteral("Carboidrati: %1,8").arg(30 + p.n), 7,
            false, nero, sx);
        // Of the four nutrient values, only the kcal one is bold.
        riga(kca.constData(), QRectF(525.35, p.ym, 139.84, 12.85), QStringLiteral("KCAL: %1").arg(300 + p.n), 7, true,
            nero, sx);
    }

    riga("Memo64", QRectF(52.91, 631.18, 362.83, 12.85), QStringLiteral("TOTALE KCAL ASSUNTE:"), 7, true, nero, sx);
    // The total is the only right-aligned value and has no prefix.
    riga("txtTotKcal_G1", QRectF(566.93, 631.18, 173.86, 12.85), QStringLiteral("1510"), 7, true, nero, dx);
    riga("Memo8", QRectF(45.35, 721.89, 699.21, 15.12), QStringLiteral("PESO CORPOREO"), 9, true, nero, cx);
    didascalia("Memo10", 313.70, 763.47, 173.86, "PESO RILEVATO");
    // The weight gains " kg" after the stored "72,40".
    dato("txtPeso", 317.48, 778.58, 256.25, QStringLiteral("72,40 kg"), cx);
    didascalia("Memo9", 313.70, 801.26, 173.86, "DATA RILEVAMENTO");
    dato("txtData", 317.48, 817.13, 256.25, QStringLiteral("05/03/2024"), cx);
    didascalia("Memo12", 313.70, 839.06, 173.86, "PESO OBIETTIVO");
    dato("txtObiettivo", 317.48, 854.17, 256.25, QStringLiteral("65,00 kg"), cx);
    didascalia("Memo11", 313.70, 876.85, 173.86, "DIFFERENZA");
    dato("txtDifferenza", 317.48, 892.72, 256.25, QStringLiteral("7,40 kg"), cx);
    didascalia("Memo52", 45.35, 997.80, 245.67, "ATTIVITA' FISICA PRATICATA");
    dato("txtAttivita", 49.13, 1013.67, 551.06, QStringLiteral("Camminata veloce 40 minuti"), sx);
    didascalia("Memo13", 616.06, 997.80, 132.28, "GIROVITA");
    dato("txtGirovita", 619.84, 1012.91, 124.72, QStringLiteral("84 cm"), cx);
    didascalia("Memo80", 45.35, 1039.37, 245.67, "NOTE");
    dato("txtNote", 49.13, 1055.25, 694.68, QStringLiteral("Dormito bene"), sx);
}

// Prepares a fresh report for every row, so one row's result never depends on another.
void TestReport::schedaCaselle()
{
    QFETCH(QString, name);
    QFETCH(QRectF, box);
    QFETCH(QString, testo);
    QFETCH(double, punti);
    QFETCH(bool, grassetto);
    QFETCH(QColor, colore);
    QFETCH(int, allineamento);

    auto rep = creaRepScheda();
    // The title is passed with spaces so the expected trimmed "Diario di Maria" proves it is
    // trimmed.
    preparaScheda(*rep, schedaCompilata(), QStringLiteral("  Diario di Maria "));
    // A filled sheet still fits on exactly one page.
    QCOMPARE(rep->Prepared().pages.size(), 1);
    const PreparedItem& item = elemento(rep->Prepared().pages.first(), name);
    QCOMPARE(item.kind, PreparedItem::Kind::Text);
    QVERIFY2(vicino(item.box, box), qPrintable(testoRettangolo(item.box)));
    QCOMPARE(item.text(), QStringList { testo });
    // Every sheet item keeps the design's family name, "Arial", whichever font ends up drawing it.
    QCOMPARE(item.style.family, QStringLiteral("Arial"));
    QCOMPARE(item.style.pointSize, punti);
    QCOMPARE(item.style.bold, grassetto);
    QCOMPARE(item.style.color, colore);
    QCOMPARE(int(item.style.hAlign), allineamento);
    // Every item is centred vertically, which the line-slot check below relies on.
    QVERIFY(item.style.vCenter);
    // The single line sits in the middle of the box.
    QVERIFY(vicino(item.lineSlot(0).center().y(), box.center().y()));
}

// One row per value: the rectangle drawn behind it, its fill and whether it has a frame.
void TestReport::schedaRiquadriDietroAiValori_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("riquadro");
    QTest::addColumn<QColor>("riempimento");
    QTest::addColumn<bool>("cornice");

    const QColor alice(0xF0, 0xF8, 0xFF);
    const QColor beige(0xF5, 0xF5, 0xDC);
    const QColor lavanda(0xE6, 0xE6, 0xFA);
    // Most boxes share this height; the title and the total are taller.
    const double h = 18.90;
    QTest::newRow("txtNome") << "txtNome" << QRectF(41.57, 43.09, 709.80, 21.92) << lavanda << false;
    QTest::newRow("titResponsabile") << "titResponsabile" << QRectF(41.57, 86.93, 708.28, h) << beige << false;
    QTest::newRow("txtPaziente") << "txtPaziente" << QRectF(45.35, 129.26, 347.72, h) << alice << true;
    QTest::newRow("txtSesso") << "txtSesso" << QRectF(404.41, 129.26, 68.03, h) << alice << true;
    QTest::newRow("txtDataNasc") << "txtDataNasc" << QRectF(483.78, 129.26, 264.57, h) << alice << true;
    QTest::newRow("txtRecapito") << "txtRecapito" << QRectF(45.35, 167.06, 427.09, h) << alice << true;
    QTest::newRow("txtStatura") << "txtStatura" << QRectF(483.78, 167.06, 264.57, h) << alice << true;
    QTest::newRow("Memo1") << "Memo1" << QRectF(41.57, 281.20, 708.28, h) << beige << false;
    QTest::newRow("txtColazione_G1") << "txtColazione_G1" << QRectF(45.35, 322.02, 623.62, h) << alice << true;
    QTest::newRow("txtSpuntino_G1") << "txtSpuntino_G1" << QRectF(45.35, 381.73, 623.62, h) << alice << true;
    QTest::newRow("txtPranzo_G1") << "txtPranzo_G1" << QRectF(45.35, 442.96, 623.62, h) << alice << true;
    QTest::newRow("txtMerenda_G1") << "txtMerenda_G1" << QRectF(45.35, 503.43, 623.62, h) << alice << true;
    QTest::newRow("txtCena_G1") << "txtCena_G1" << QRectF(45.35, 563.91, 623.62, h) << alice << true;
    // An invalid QColor means no fill. Since fill is compared with it, only an unfilled box
    // matches the nutrient rows.
    QTest::newRow("txtColProteine_G1") << "txtColProteine_G1" << QRectF(45.35, 343.94, 147.40, h) << QColor() << true;
    QTest::newRow("txtSpuGrassi_G1") << "txtSpuGrassi_G1" << QRectF(204.09, 403.65, 147.40, h) << QColor() << true;
    QTest::newRow("txtPraCarbo_G1") << "txtPraCarbo_G1" << QRectF(362.83, 464.88, 147.40, h) << QColor() << true;
    QTest::newRow("txtMerKcal_G1") << "txtMerKcal_G1" << QRectF(521.58, 525.35, 147.40, h) << QColor() << true;
    QTest::newRow("txtCenKcal_G1") << "txtCenKcal_G1" << QRectF(521.58, 585.83, 147.40, h) << QColor() << true;
    // The total's box is taller than the others, filled lavender and unframed.
    QTest::newRow("txtTotKcal_G1") << "txtTotKcal_G1" << QRectF(45.35, 623.62, 702.99, 25.70) << lavanda << false;
    QTest::newRow("Memo8") << "Memo8" << QRectF(41.57, 719.62, 708.28, h) << beige << false;
    QTest::newRow("txtPeso") << "txtPeso" << QRectF(313.70, 775.56, 264.57, h) << alice << true;
    QTest::newRow("txtData") << "txtData" << QRectF(313.70, 813.36, 264.57, h) << alice << true;
    QTest::newRow("txtObiettivo") << "txtObiettivo" << QRectF(313.70, 851.15, 264.57, h) << alice << true;
    QTest::newRow("txtDifferenza") << "txtDifferenza" << QRectF(313.70, 888.95, 264.57, h) << alice << true;
    QTest::newRow("txtAttivita") << "txtAttivita" << QRectF(45.35, 1009.89, 559.37, h) << alice << true;
    QTest::newRow("txtGirovita") << "txtGirovita" << QRectF(616.06, 1009.13, 132.28, h) << alice << true;
    QTest::newRow("txtNote") << "txtNote" << QRectF(45.35, 1051.47, 702.99, h) << alice << true;
}

// Each value sits on its box, and the box is drawn first so it never covers the text.
void TestReport::schedaRiquadriDietroAiValori()
{
    QFETCH(QString, name);
    QFETCH(QRectF, riquadro);
    QFETCH(QColor, riempimento);
    QFETCH(bool, cornice);

    auto rep = creaRepScheda();
    preparaScheda(*rep, schedaCompilata(), QStringLiteral("Diario"));
    const PreparedPage& page = rep->Prepared().pages.first();
    const PreparedItem& testo = elemento(page, name);
    // If several rectangles match, the last one in the list is kept. If none does, box stays null
    // and the check below reports it.
    const PreparedItem* box = nullptr;
    for (const PreparedItem& item : page.items)
        if (item.kind == PreparedItem::Kind::Rect && vicino(item.box, riquadro))
            box = &item;
    QVERIFY2(box, "no box at the place");
    QCOMPARE(box->fill, riempimento);
    // A valid frame colour stands for a drawn frame, and every frame here must be black.
    QCOMPARE(box->frame.isValid(), cornice);
    if (cornice)
        QCOMPARE(box->frame, QColor(Qt::black));
    // The text box must lie wholly inside its rectangle.
    QVERIFY(riquadro.contains(testo.box));
    // The rectangle must come before the text in the page's item list.
    QVERIFY(indice(page, *box) < indice(page, testo));
}

// Traces the printing rules for single fields: trimming, units added even to empty values,
// nutrient prefixes and removal of control characters.
void TestReport::testoStampato_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("statura") << int(Statura) << "170"
                             << "170 cm";
    // An empty waist still prints its unit, with the leading space.
    QTest::newRow("girovita vuoto") << int(Girovita) << ""
                                    << " cm";
    QTest::newRow("peso vuoto") << int(Peso) << ""
                                << " kg";
    // The tab and the spaces are trimmed before " kg" is added.
    QTest::newRow("peso rifilato") << int(Peso) << " 70,00\t"
                                   << "70,00 kg";
    QTest::newRow("obiettivo") << int(Obiettivo) << "60,00"
                               << "60,00 kg";
    QTest::newRow("differenza") << int(Differenza) << "-1,50"
                                << "-1,50 kg";
    // The prefix stays even when there is no value after it.
    QTest::newRow("proteine vuote") << int(ColProteine_G1) << ""
                                    << "Proteine: ";
    QTest::newRow("proteine cena") << int(CenProteine_G1) << "12"
                                   << "Proteine: 12";
    QTest::newRow("grassi") << int(SpuGrassi_G1) << " 3,5 "
                            << "Grassi: 3,5";
    QTest::newRow("carboidrati") << int(MerCarbo_G1) << "40"
                                 << "Carboidrati: 40";
    QTest::newRow("kcal") << int(PraKcal_G1) << "0"
                          << "KCAL: 0";
    // The total is printed bare, with no prefix and no unit.
    QTest::newRow("totale da solo") << int(TotKcal_G1) << "1800"
                                    << "1800";
    // The control characters at both ends are dropped along with the spaces.
    QTest::newRow("nome") << int(Paziente) << "\x01 Bianchi \x1f"
                          << "Bianchi";
    // Only spaces give an empty string, because notes have no prefix or unit.
    QTest::newRow("note vuote") << int(Note) << "   "
                                << "";
    QTest::newRow("cibo") << int(Cena_G1) << "Pesce"
                          << "Pesce";
}

void TestReport::testoStampato()
{
    QFETCH(int, campo);
    QFETCH(QString, valore);
    QFETCH(QString, atteso);
    QCOMPARE(report::testoStampato(campo, valore), atteso);
}

// Checks the sheet design's names and its page size, and that an empty sheet prints neither a date
// nor a page number.
void TestReport::schedaUnaPaginaA4()
{
    auto rep = creaRepScheda();
    QCOMPARE(rep->name(), QStringLiteral("Scheda Diario Dieta"));
    QCOMPARE(rep->Pages(0)->name(), QStringLiteral("Data"));
    QCOMPARE(rep->Pages(1)->name(), QStringLiteral("Page1"));
    // Sets landscape on purpose, so the portrait result below shows that preparaScheda resets the
    // orientation.
    rep->Pages(1)->SetOrientation(QPageLayout::Landscape);

    // An empty sheet still gives its one page, portrait whatever was set before.
    preparaScheda(*rep, TScheda(), QString());
    const PreparedReport& r = rep->Prepared();
    QCOMPARE(r.title, QStringLiteral("Scheda Diario Dieta"));
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(r.pages[0].orientation, QPageLayout::Portrait);
    // A4 in report units: 210 mm wide and 297 mm high.
    QVERIFY(vicino(r.pages[0].size().width(), 210 * kUnitaPerMm));
    QVERIFY(vicino(r.pages[0].size().height(), 297 * kUnitaPerMm));
    // No date and no page number anywhere on the page.
    for (const PreparedItem& item : r.pages[0].items) {
        // Any "2024" would be today's date under the pinned clock, and any "[" a leftover
        // expression.
        for (const QString& line : item.text()) {
            QVERIFY2(!line.contains(QLatin1String("2024")), qPrintable(item.name));
            QVERIFY2(!line.contains(QLatin1String("[")), qPrintable(item.name));
        }
    }
    // Empty values still show their unit and prefix.
    QCOMPARE(elemento(r.pages[0], QStringLiteral("txtPeso")).text(), QStringList { QStringLiteral(" kg") });
    QCOMPARE(
        elemento(r.pages[0], QStringLiteral("txtSpuProteine_G1")).text(), QStringList { QStringLiteral("Proteine: ") });
}

void TestReport::schedaImmagini()
{
    auto rep = creaRepScheda();
    preparaScheda(*rep, schedaCompilata(), QStringLiteral("Diario"));
    const PreparedPage& page = rep->Prepared().pages.first();
    struct Atteso
    {
        const char* risorsa;
        QRectF box;
    };
    // Five meal icons, each 71.81 x 34.02 beside its food box, and one larger scale picture next
    // to the weight values.
    const Atteso attesi[] = {
        { ":/report/colazione.svg", QRectF(676.54, 326.55, 71.81, 34.02) },
        { ":/report/spuntino.svg", QRectF(676.54, 386.27, 71.81, 34.02) },
        { ":/report/pranzo.svg", QRectF(676.54, 447.50, 71.81, 34.02) },
        { ":/report/merenda.svg", QRectF(676.54, 506.46, 71.81, 34.02) },
        { ":/report/cena.svg", QRectF(676.54, 568.44, 71.81, 34.02) },
        { ":/report/bilancia.svg", QRectF(151.18, 774.80, 147.40, 132.28) },
    };
    // Adding the comparison's bool counts every picture item on the page.
    int pictures = 0;
    for (const PreparedItem& item : page.items)
        pictures += item.kind == PreparedItem::Kind::Picture;
    // Exactly six, so no picture appears twice and none is unexpected.
    QCOMPARE(pictures, 6);
    for (const Atteso& a : attesi) {
        const QString risorsa = QString::fromLatin1(a.risorsa);
        const PreparedItem* found = nullptr;
        for (const PreparedItem& item : page.items)
            if (item.kind == PreparedItem::Kind::Picture && item.picture == risorsa)
                found = &item;
        QVERIFY2(found, a.risorsa);
        QVERIFY2(vicino(found->box, a.box), a.risorsa);
        // The resource must exist in the program and parse as SVG, not just be named correctly.
        QSvgRenderer svg(risorsa);
        QVERIFY2(svg.isValid(), a.risorsa);
    }
}

// Expressions are off on the day sheet: brackets, even "[DATE]", print as typed.
void TestReport::schedaParentesiQuadre()
{
    TScheda s = schedaCompilata();
    s[Note] = QStringLiteral("[DATE] e [Paziente]");
    s[Colazione_G1] = QStringLiteral("[caffè]");
    // The "KCAL: " prefix is still added before the bracketed text.
    s[ColKcal_G1] = QStringLiteral("[DATE]");
    auto rep = creaRepScheda();
    // The title passes through unchanged too, brackets included.
    preparaScheda(*rep, s, QStringLiteral("Diario [DATE]"));
    const PreparedPage& page = rep->Prepared().pages.first();
    QCOMPARE(elemento(page, QStringLiteral("txtNote")).text(), QStringList { QStringLiteral("[DATE] e [Paziente]") });
    QCOMPARE(elemento(page, QStringLiteral("txtColazione_G1")).text(), QStringList { QStringLiteral("[caffè]") });
    QCOMPARE(elemento(page, QStringLiteral("txtColKcal_G1")).text(), QStringList { QStringLiteral("KCAL: [DATE]") });
    QCOMPARE(elemento(page, QStringLiteral("txtNome")).text(), QStringList { QStringLiteral("Diario [DATE]") });
}

// No lines: the title, a band 10 units high, then the footer with today's date.
void TestReport::riepilogoVuoto()
{
    // Checks the list design's name and, with no lines, its title box, the absent list item and
    // the footer.
    auto rep = creaRepRiepilogo();
    QCOMPARE(rep->name(), QStringLiteral("Riepilogo dati"));
    // An empty list: only the title and the footer print.
    preparaRiepilogo(*rep, QStringLiteral(" Diario di Maria "), {});
    const PreparedReport& r = rep->Prepared();
    QCOMPARE(r.title, QStringLiteral("Riepilogo dati"));
    QCOMPARE(r.pages.size(), 1);
    const PreparedPage& page = r.pages[0];
    // The list is landscape unless changed, so its width is the A4 height of 297 mm.
    QCOMPARE(page.orientation, QPageLayout::Landscape);
    QVERIFY(vicino(page.size().width(), 297 * kUnitaPerMm));

    const PreparedItem& titolo = elemento(page, QStringLiteral("txtTitolo"));
    // The title is set 7.56 in and 3.78 down from the margins, and its text is trimmed.
    QVERIFY(vicino(titolo.box, QRectF(kMargine + 7.56, kMargine + 3.78, 1031.81, 18.90)));
    QCOMPARE(titolo.text(), QStringList { QStringLiteral("Diario di Maria") });
    QCOMPARE(titolo.fill, QColor(0x70, 0x80, 0x90));
    QCOMPARE(titolo.style.color, QColor(Qt::white));
    QCOMPARE(titolo.style.family, QStringLiteral("Verdana"));
    QCOMPARE(titolo.style.pointSize, 9.0);
    QVERIFY(titolo.style.bold);
    QCOMPARE(int(titolo.style.hAlign), int(Qt::AlignHCenter));

    // With no lines there is no list item at all, not even an empty one.
    QCOMPARE(page.find(QStringLiteral("txtRiepilogo")), nullptr);
    const PreparedItem& piede = elemento(page, QStringLiteral("txtPagina"));
    // The footer's top is the margin, plus 30.24 for the title part, plus the empty band of 10,
    // plus the footer's own 7.56.
    QVERIFY2(vicino(piede.box, QRectF(kMargine + 11.34, kMargine + 30.24 + 10 + 7.56, 1028.03, 18.90)),
        qPrintable(testoRettangolo(piede.box)));
    QCOMPARE(piede.text(), QStringList { QStringLiteral("Stampa eseguita in data ") + oggiScritto() });
    QCOMPARE(piede.fill, QColor(0x70, 0x80, 0x90));
    QCOMPARE(piede.style.pointSize, 8.0);
    QVERIFY(piede.style.bold);
}

// Page counts follow from 53 lines under the title and 56 on each later page. For 1000 lines: 53
// on page one, leaving 947, and 947 / 56 needs 17 more pages, so 18 in all.
void TestReport::riepilogoSuPiuPagine_data()
{
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("pagine");
    // 53 lines fit under the title, 56 on a page of their own.
    QTest::newRow("una") << 1 << 1;
    // The 52 lines fit under the title, but the footer no longer does and goes to a second page.
    QTest::newRow("52: il piede passa alla seconda") << 52 << 2;
    // A full first page of 53 lines leaves the footer alone on page two.
    QTest::newRow("53: resta il fondo della banda") << 53 << 2;
    // 53 + 56 + 56 + 35 lines give four pages.
    QTest::newRow("200") << 200 << 4;
    QTest::newRow("1000") << 1000 << 18;
}

// Every line prints once, in order, inside the printable area of its page; the title leads the
// first page and the footer follows the last line, once.
void TestReport::riepilogoSuPiuPagine()
{
    // Each line must print once and in order, within the printable area of its page.
    QFETCH(int, righe);
    QFETCH(int, pagine);

    auto rep = creaRepRiepilogo();
    const QStringList rows = righeElenco(righe);
    preparaRiepilogo(*rep, QStringLiteral("Diario"), rows);
    const PreparedReport& r = rep->Prepared();
    QCOMPARE(r.pages.size(), pagine);
    QCOMPARE(righeStampate(r, QStringLiteral("txtRiepilogo")), rows);

    // Bottom limit of the printable area: the landscape page height, 210 mm, less the margin.
    const double fondo = 210 * kUnitaPerMm - kMargine;
    double ultimaRiga = 0;
    for (int p = 0; p < r.pages.size(); ++p) {
        const PreparedPage& page = r.pages[p];
        // The title appears only on the first page and the footer only on the last.
        QCOMPARE(page.find(QStringLiteral("txtTitolo")) != nullptr, p == 0);
        QCOMPARE(page.find(QStringLiteral("txtPagina")) != nullptr, p == r.pages.size() - 1);
        for (const PreparedItem& item : page.items) {
            // No item on any page may start above the top margin.
            QVERIFY(item.box.top() >= kMargine - kTolleranza);
            if (item.name != QLatin1String("txtRiepilogo"))
                continue;
            // All list lines use a line pitch of 12.822, and a list item's height is its line
            // count times that pitch.
            QVERIFY(vicino(item.style.pitch(), 12.822));
            QVERIFY(vicino(item.box.left(), kMargine + 11.34));
            QVERIFY(vicino(item.box.height(), item.count * 12.822));
            // The last line of each page's share must end within the bottom limit.
            QVERIFY2(item.lineSlot(item.count - 1).bottom() <= fondo + kTolleranza, qPrintable(QString::number(p)));
            // A continued list starts at the top of its page.
            if (p > 0)
                QVERIFY(vicino(item.firstLineTop, kMargine));
            // Records where the list ends, for placing the footer after the loop.
            ultimaRiga = item.lineSlot(item.count - 1).bottom();
        }
    }
    // The footer must also fit above the bottom limit.
    const PreparedItem& piede = elemento(r.pages.last(), QStringLiteral("txtPagina"));
    QVERIFY(piede.box.bottom() <= fondo + kTolleranza);
    // When the last page carries lines, the footer follows them after the band of 10 and the 7.56
    // offset. On a page of its own this check does not apply.
    if (r.pages.last().find(QStringLiteral("txtRiepilogo")))
        QVERIFY(vicino(piede.box.top(), ultimaRiga + 10 + 7.56));
}

// A diary of 100,000 sheets: the pages refer to the one list of lines instead of copying them.
void TestReport::riepilogoCentomilaRighe()
{
    // 53 lines on page one, then 99,947 / 56 needs 1785 more pages, 1786 in all.
    auto rep = creaRepRiepilogo();
    const QStringList rows = righeElenco(100000);
    preparaRiepilogo(*rep, QStringLiteral("Diario"), rows);
    const PreparedReport& r = rep->Prepared();
    QCOMPARE(r.pages.size(), 1786);
    const QString* condivise = nullptr;
    qsizetype totale = 0;
    for (const PreparedPage& page : r.pages) {
        for (const PreparedItem& item : page.items) {
            if (item.name != QLatin1String("txtRiepilogo"))
                continue;
            // The first list item found sets the shared array that every later one must use.
            if (!condivise)
                condivise = item.lines.constData();
            QCOMPARE(item.lines.constData(), condivise);
            // Each page's share starts where the previous one ended, so the lines have no gap and
            // no overlap.
            QCOMPARE(item.first, totale);
            totale += item.count;
        }
    }
    QCOMPARE(totale, qsizetype(100000));
    // The footer is the last item of the last page.
    QCOMPARE(r.pages.last().items.last().name, QStringLiteral("txtPagina"));
}

void TestReport::riepilogoOrientamento()
{
    auto rep = creaRepRiepilogo();
    // The list design has two pages, and Pages returns nullptr beyond them.
    QCOMPARE(rep->Pages(1)->name(), QStringLiteral("Page"));
    // The first page is not printable.
    QVERIFY(!rep->Pages(0)->printable());
    QCOMPARE(rep->Pages(2), nullptr);
    // Changing the orientation on the design page must reach the prepared page.
    rep->Pages(1)->SetOrientation(QPageLayout::Portrait);
    preparaRiepilogo(*rep, QStringLiteral("Diario"), righeElenco(60));
    // Portrait leaves more height: 60 lines fit on the first page with the footer.
    QCOMPARE(rep->Prepared().pages.size(), 1);
    QCOMPARE(rep->Prepared().pages[0].orientation, QPageLayout::Portrait);
}

// Builds a minimal report by hand to show that "[DATE]" is replaced only where expressions are on,
// and again at each preparation.
void TestReport::dataSoloNelleEspressioni()
{
    Report rep(QStringLiteral("Prova"));
    rep.addPage(QStringLiteral("Data"), QSizeF(210, 297), QPageLayout::Portrait, QMarginsF(), false);
    Page* page = rep.addPage(QStringLiteral("Page1"), QSizeF(210, 297), QPageLayout::Portrait, QMarginsF());
    // Only "con" turns expressions on; "senza" keeps the default.
    TextBox* con = page->addText(QStringLiteral("con"), QRectF(0, 0, 500, 40), QString(), TextStyle());
    con->expressions = true;
    page->addText(QStringLiteral("senza"), QRectF(0, 50, 500, 40), QString(), TextStyle());

    // The text mixes a lower-case "[date]", an unknown name, a CRLF line break and two adjacent
    // "[DATE]".
    rep.Find<TextBox>(QStringLiteral("con"))->SetText(QStringLiteral("Oggi [DATE] [date] [Altro]\r\n[DATE][DATE]"));
    rep.Find<TextBox>(QStringLiteral("senza"))->SetText(QStringLiteral("Oggi [DATE]"));
    // true discards pages from any earlier preparation.
    rep.PrepareReport(true);
    const PreparedPage& p = rep.Prepared().pages.first();
    const QString oggi = oggiScritto();
    // Only the exact "[DATE]" is replaced, unknown names stay as typed, CRLF splits the text into
    // two lines, and adjacent expressions are both replaced.
    QCOMPARE(elemento(p, QStringLiteral("con")).text(),
        (QStringList { QStringLiteral("Oggi %1 [date] [Altro]").arg(oggi), oggi + oggi }));
    QCOMPARE(elemento(p, QStringLiteral("senza")).text(), QStringList { QStringLiteral("Oggi [DATE]") });
    // The design keeps its text: the date is put in at every preparation.
    QCOMPARE(
        rep.Find<TextBox>(QStringLiteral("con"))->Text(), QStringLiteral("Oggi [DATE] [date] [Altro]\r\n[DATE][DATE]"));
    // A new day before preparing again; cleanup restores the clock afterwards.
    impostazioni::impostaOrologio([] { return QDate(2025, 12, 31); });
    rep.PrepareReport(true);
    // The second line is the new date written twice, so the date is taken at preparation time.
    QCOMPARE(elemento(rep.Prepared().pages.first(), QStringLiteral("con")).line(1),
        impostazioni::testoData(QDate(2025, 12, 31)).repeated(2));
}

// Checks that preparing again replaces or appends pages as asked, and that prepared pages are
// copies unaffected by later design changes.
void TestReport::preparaDiNuovo()
{
    auto rep = creaRepScheda();
    preparaScheda(*rep, schedaCompilata(), QStringLiteral("Primo"));
    // The second preparation, with an empty sheet, replaces the first instead of adding a page.
    preparaScheda(*rep, TScheda(), QStringLiteral("Secondo"));
    QCOMPARE(rep->Prepared().pages.size(), 1);
    QCOMPARE(elemento(rep->Prepared().pages[0], QStringLiteral("txtNome")).line(0), QStringLiteral("Secondo"));
    // A field that was filled before prints empty now, so no value carries over.
    QCOMPARE(elemento(rep->Prepared().pages[0], QStringLiteral("txtPaziente")).line(0), QString());

    // Without discarding, the new pages follow the earlier ones.
    rep->PrepareReport(false);
    // Without discarding, the new pages follow the earlier ones.
    QCOMPARE(rep->Prepared().pages.size(), 2);

    // Pages prepared before a change keep what they printed.
    const PreparedReport prima = rep->Prepared();
    // casella returns the design's text box by name for editing.
    casella(*rep, QStringLiteral("txtNote")).SetText(QStringLiteral("cambiato"));
    QCOMPARE(elemento(prima.pages[0], QStringLiteral("txtNote")).line(0), QString());

    // An unknown name throws instead of returning a null box.
    QVERIFY_THROWS_EXCEPTION(std::exception, casella(*rep, QStringLiteral("txtInesistente")));
}

// Lines beyond the height of their box do not print; a box shows at least its first line.
void TestReport::righeTaglioInAltezza()
{
    // With a pitch of 10 and a box 25 high, two lines fit: 0–10 and 10–20. A third would end at
    // 30.
    Report rep(QStringLiteral("Prova"));
    Page* page = rep.addPage(QStringLiteral("Page1"), QSizeF(210, 297), QPageLayout::Portrait, QMarginsF());
    TextStyle s;
    // Sets the line pitch directly, independent of font metrics.
    s.linePitch = 10;
    TextBox* box = page->addText(QStringLiteral("box"), QRectF(0, 0, 100, 25), QString(), s);
    for (int i = 0; i < 5; ++i)
        box->AddLine(QString::number(i));
    QCOMPARE(box->LineCount(), 6); // the design's empty line, then five
    // ClearLines removes the design's empty line as well, so the five added lines are all that is
    // printed.
    box->ClearLines();
    for (int i = 0; i < 5; ++i)
        box->AddLine(QString::number(i));
    rep.PrepareReport(true);
    // Only "0" and "1" fit within the 25 units of height.
    QCOMPARE(elemento(rep.Prepared().pages[0], QStringLiteral("box")).text(), (QStringList { "0", "1" }));
    // A height of 3, less than one pitch, still shows the first line.
    box->SetHeight(3);
    rep.PrepareReport(true);
    QCOMPARE(elemento(rep.Prepared().pages[0], QStringLiteral("box")).text(), QStringList { "0" });
}

// What a line keeps of itself when its box is too narrow: every character that starts inside.
void TestReport::testoVisibile()
{
    // The image stands in for a paint device, with its resolution set so the font metrics are
    // measured at fixed dots per metre.
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    TextStyle s;
    // A monospaced family, so every letter advances as far as 'M' and widths can be expressed in
    // letters.
    s.family = QStringLiteral("Courier New");
    s.pointSize = 8;
    const QFontMetricsF fm(fontFor(s), &device);
    const double w = fm.horizontalAdvance(QLatin1Char('M'));
    QVERIFY(w > 0);
    const QString text = QStringLiteral("ABCDEFGHIJ");
    // Ten letters fill ten widths exactly and are kept whole.
    QCOMPARE(visibleText(fm, text, w * 10), text);
    QCOMPARE(visibleText(fm, text, w * 3), QStringLiteral("ABC"));
    // At 3.5 widths, "D" starts at 3 widths, inside the limit, so it is kept; "E" starts at 4
    // widths, outside it.
    QCOMPARE(visibleText(fm, text, w * 3.5), QStringLiteral("ABCD")); // D stands across the edge
    // A width of zero keeps nothing, and so does an empty text.
    QCOMPARE(visibleText(fm, text, 0), QString());
    QCOMPARE(visibleText(fm, QString(), 50), QString());
}

// Page numbers in da and a count from 1, and 0 for both means all pages. The expected order lists
// page indices from 0.
void TestReport::ordineDiStampa_data()
{
    QTest::addColumn<int>("pagine");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("copie");
    QTest::addColumn<bool>("fascicola");
    QTest::addColumn<QList<int>>("ordine");

    QTest::newRow("tutte") << 3 << 0 << 0 << 1 << true << QList<int> { 0, 1, 2 };
    // Pages 2 to 3 of five are indices 1 and 2.
    QTest::newRow("intervallo") << 5 << 2 << 3 << 1 << true << QList<int> { 1, 2 };
    // An end beyond the last page is cut at the last page.
    QTest::newRow("oltre la fine") << 3 << 2 << 9 << 1 << true << QList<int> { 1, 2 };
    // With collating, each copy prints the whole range before the next begins.
    QTest::newRow("copie fascicolate") << 2 << 0 << 0 << 2 << true << QList<int> { 0, 1, 0, 1 };
    // Without collating, each page prints all its copies before the next page.
    QTest::newRow("copie per pagina") << 2 << 0 << 0 << 2 << false << QList<int> { 0, 0, 1, 1 };
    // Zero copies still prints once.
    QTest::newRow("copie zero") << 1 << 0 << 0 << 0 << true << QList<int> { 0 };
    // A start after the end prints nothing.
    QTest::newRow("intervallo vuoto") << 3 << 3 << 2 << 1 << true << QList<int> {};
}

void TestReport::ordineDiStampa()
{
    QFETCH(int, pagine);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(int, copie);
    QFETCH(bool, fascicola);
    QFETCH(QList<int>, ordine);
    QCOMPARE(printOrder(pagine, da, a, copie, fascicola), ordine);
}

// Checks that writePdf reports every failed write, using devices that accept only so many bytes.
void TestReport::pdfSuDispositivoCheCede()
{
    auto rep = creaRepScheda();
    preparaScheda(*rep, schedaCompilata(), QStringLiteral("Diario"));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A full write to a buffer gives a real PDF and tells how long it is.
    QVERIFY(writePdf(rep->Prepared(), &buffer));
    QVERIFY(buffer.data().startsWith("%PDF"));
    QVERIFY(buffer.data().size() > 1000);

    // A device that fails early must turn into a false result.
    DispositivoCheCede breve(500);
    QVERIFY(!writePdf(rep->Prepared(), &breve));
    // One byte short must fail too, so a failure of the very last write is also reported.
    DispositivoCheCede quasi(buffer.data().size() - 1);
    QVERIFY(!writePdf(rep->Prepared(), &quasi));
    // The same report written again fits in exactly that many bytes and succeeds.
    DispositivoCheCede giusto(buffer.data().size());
    QVERIFY(writePdf(rep->Prepared(), &giusto));

    // A report with no pages writes no document.
    QVERIFY(!writePdf(PreparedReport(), &buffer));
}

// The printed sheet as a reader of the PDF sees it: one page, every field, the long food text cut.
void TestReport::pdfScheda()
{
    // Skips when pdftotext is missing, since the check reads the text back out of the PDF.
    if (eseguibile(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    TScheda s = schedaCompilata();
    QString lungo;
    // Appends "cibo01 ", "cibo02 " and so on, 7 characters each, until 250 or more. Thirty-six
    // pieces give 252 characters, and left(250) keeps everything up to "cibo3".
    for (int i = 1; lungo.size() < 250; ++i)
        lungo += QStringLiteral("cibo%1 ").arg(i, 2, 10, QLatin1Char('0'));
    s[Pranzo_G1] = lungo.left(250);
    // The notes have no expressions, so "[DATE]" must print as typed.
    s[Note] = QStringLiteral("[DATE] fine");
    auto rep = creaRepScheda();
    preparaScheda(*rep, s, QStringLiteral("Diario di Maria"));
    const QString path = dir.filePath(QStringLiteral("scheda.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(writePdf(rep->Prepared(), &file));
    file.close();

    const QString testo = testoPdf(path);
    QVERIFY(!testo.isEmpty());
    // pdftotext ends each page with a form feed, so exactly one form feed means a single page.
    QCOMPARE(testo.count(QLatin1Char('\f')), 1);
    // Every field except the cut lunch must appear exactly as testoStampato formats it.
    for (int campo = 0; campo < kNumeroCampi; ++campo) {
        if (campo == Pranzo_G1)
            continue;
        const QString atteso = report::testoStampato(campo, s[campo]);
        QVERIFY2(testo.contains(atteso), qPrintable(atteso));
    }
    for (const char* fisso : { "Diario di Maria", "DATI PERSONALI", "COGNOME E NOME", "ALIMENTI ASSUNTI",
             "TOTALE KCAL ASSUNTE:", "PESO CORPOREO", "ATTIVITA' FISICA PRATICATA", "NOTE" })
        QVERIFY2(testo.contains(QLatin1String(fisso)), fisso);
    // The start of the long lunch text prints, but "cibo35", well past the box's width, does not.
    QVERIFY(testo.contains(QLatin1String("cibo01 cibo02")));
    QVERIFY2(!testo.contains(QLatin1String("cibo35")), "the long food text is not cut at its box");
    // The notes' "[DATE]" was not replaced by today's date.
    QVERIFY(!testo.contains(oggiScritto() + QStringLiteral(" fine")));

    // pdfinfo is optional; without it, the title and page-size checks are skipped.
    const QString pdfinfo = eseguibile(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, { path });
        QVERIFY(p.waitForFinished(60000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Scheda Diario Dieta"))), qPrintable(info));
        // A4 in points, allowing 841 or 842 and optional decimals for the height.
        const QRegularExpression a4(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"));
        QVERIFY2(info.contains(a4), qPrintable(info));
    }
}

// Reads the list back from the PDF: four pages for 200 lines, with the title and footer each
// appearing once.
void TestReport::pdfRiepilogo()
{
    if (eseguibile(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    auto rep = creaRepRiepilogo();
    QStringList rows = righeElenco(200);
    rows[7] += QStringLiteral("  Note: ") + QString(200, QLatin1Char('x')) + QStringLiteral("CODA");
    preparaRiepilogo(*rep, QStringLiteral("Diario di Maria"), rows);
    const QString path = dir.filePath(QStringLiteral("elenco.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(writePdf(rep->Prepared(), &file));
    file.close();

    const QString testo = testoPdf(path);
    // Splitting on form feeds and dropping empty parts gives one string per page.
    const QStringList pagine = testo.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pagine.size(), 4);
    QVERIFY(pagine[0].contains(QLatin1String("Diario di Maria")));
    QCOMPARE(testo.count(QLatin1String("Diario di Maria")), 1);
    const QString piede = QStringLiteral("Stampa eseguita in data ") + oggiScritto();
    QCOMPARE(testo.count(piede), 1);
    QVERIFY(pagine[3].contains(piede));
    for (int i = 1; i <= 200; ++i)
        QVERIFY2(
            testo.contains(QStringLiteral("riga%1").arg(i, 6, 10, QLatin1Char('0'))), qPrintable(QString::number(i)));
    QVERIFY(pagine[0].contains(QLatin1String("riga000053")));
    QVERIFY(pagine[1].contains(QLatin1String("riga000054")));
    // The tail of the long line is cut by its box and never reaches the page.
    QVERIFY2(!testo.contains(QLatin1String("CODA")), "a long line is not cut at its box");
}

// The document goes out while it is drawn, a page at a time: what each page adds reaches the
// device before the next page is drawn. The job can be stopped between two pages.
void TestReport::pdfPaginaPerPagina()
{
    // 500 lines: 53 on the first page, then 447 / 56 needs 8 more pages, 9 in all.
    auto rep = creaRepRiepilogo();
    preparaRiepilogo(*rep, QStringLiteral("Diario"), righeElenco(500));
    const int pagine = int(rep->Prepared().pages.size());
    QVERIFY(pagine >= 9);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QList<QPair<int, int>> chiamate;
    QList<qint64> giaScritti;
    // The callback gets the pages done and the total. It records the buffer size at each call and
    // always returns true to go on.
    QVERIFY(writePdf(rep->Prepared(), &buffer, {}, [&](int fatte, int totale) {
        chiamate.append({ fatte, totale });
        giaScritti.append(buffer.size());
        return true;
    }));
    // Called once before the first page and once after each page: (0, n), (1, n) up to (n, n).
    QCOMPARE(chiamate.size(), pagine + 1);
    for (int i = 0; i <= pagine; ++i)
        QCOMPARE(chiamate[i], qMakePair(i, pagine));
    // From the third call on, the buffer must grow between calls, so each drawn page reaches the
    // device before the next call.
    for (int i = 3; i <= pagine; ++i)
        QVERIFY2(giaScritti[i] > giaScritti[i - 1], qPrintable(QString::number(i)));
    // The document's end is written after the last page.
    QVERIFY(buffer.size() > giaScritti[pagine - 1]);

    // Stopped before the fourth page: not a document.
    QBuffer fermato;
    fermato.open(QIODevice::WriteOnly);
    chiamate.clear();
    // Returning false when three pages are done stops the job, and writePdf then reports failure.
    QVERIFY(!writePdf(rep->Prepared(), &fermato, {}, [&](int fatte, int totale) {
        chiamate.append({ fatte, totale });
        return fatte < 3;
    }));
    // The calls for 0, 1, 2 and 3 pages done are the only ones.
    QCOMPARE(chiamate.last(), qMakePair(3, pagine));
    QCOMPARE(chiamate.size(), 4);

    // Only the pages asked for, in the order asked.
    if (eseguibile(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scelte.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Asks for the third page and then the first, by index.
    QVERIFY(writePdf(rep->Prepared(), &file, { 2, 0 }));
    file.close();
    const QStringList testo = testoPdf(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(testo.size(), 2);
    QVERIFY(testo[0].contains(QLatin1String("riga000120")));
    QVERIFY(!testo[0].contains(QLatin1String("riga000001")));
    QVERIFY(testo[1].contains(QLatin1String("riga000001")));
}

// Generates main(), which creates the application object the fonts and painting need and then runs
// every test slot.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
