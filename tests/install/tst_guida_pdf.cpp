// The help document: its chapters come from the help texts, its lines are wrapped to the column,
// its pages hold every paragraph and picture inside the printable area, and the report engine
// draws the PNG screenshots it carries.
#include "genera_guida/Guida.h"
#include "report/Painter.h"
#include "ui/guida/TestiGuida.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace guidapdf;

namespace {

// A4 sheet in millimetres: every prepared guide page must carry it as its paper size, and the
// hand-built report in immaginePngNelReport uses it for its single page.
const QSizeF kA4Mm(210, 297);

// The text lines of every paragraph box of one prepared page, in order.
QStringList righeParagrafi(const report::PreparedPage& page)
{
    QStringList lines;
    // Only text boxes named from txtParagrafo count, so titles, captions, contents entries and
    // footers stay out of the read-back text.
    for (const report::PreparedItem& item : page.items)
        if (item.kind == report::PreparedItem::Kind::Text && item.name.startsWith(QLatin1String("txtParagrafo")))
            lines += item.text();
    return lines;
}

// Text of the first text box, in page order, whose name begins with radice, its lines joined by
// single blanks; an empty string when no box matches, which the first-page footer check relies on.
QString testoDi(const report::PreparedPage& page, const QString& radice)
{
    for (const report::PreparedItem& item : page.items)
        if (item.kind == report::PreparedItem::Kind::Text && item.name.startsWith(radice))
            return item.text().join(QLatin1Char(' '));
    return {};
}

// A white canvas, so any pixel the page painting leaves alone reads back as white.
QImage paginaBianca(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Each private slot runs as a test; a slot ending in _data supplies the rows that its namesake
// fetches with QFETCH.
class TestGuidaPdf : public QObject
{
    Q_OBJECT

private slots:
    void avvolgi_data();
    void avvolgi();
    void misuraFigura_data();
    void misuraFigura();
    void capitoliDaiTestiDellaGuida();
    void pagineContengonoOgniParagrafo();
    void tuttoDentroLaPagina();
    void indiceEPiediDiPagina();
    void immaginePngNelReport();
    void figureConLoroImmagini();
    void scriveIlPdf();
    void senzaImmaginiNessunPdf();
};

void TestGuidaPdf::avvolgi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<double>("colonna");

    QTest::newRow("short") << QStringLiteral("Premere \"Salva\".") << 400.0;
    QTest::newRow("paragraph") << guida::paragrafi(ui::Guida::GestioneDiari).at(6) << 320.0;
    // Runs of blanks, a CR LF pair and a tab must all act as one break point; the 60-unit column
    // forces several lines.
    QTest::newRow("extra blanks") << QStringLiteral("  uno   due\r\ntre\tquattro  cinque sei sette otto  ") << 60.0;
    // The path holds no blank and is wider than 120, so the wrapper must cut inside a word to keep
    // every line within the column.
    QTest::newRow("word wider than a line")
        << QStringLiteral("Il file C:\\Programmi\\Pesalibro\\Archivi\\Diario_del_signor_Rossi.dia si apre.") << 120.0;
}

void TestGuidaPdf::avvolgi()
{
    QFETCH(QString, testo);
    QFETCH(double, colonna);
    const QFont font = report::fontFor(report::TextStyle {});
    const QStringList righe = guidapdf::avvolgi(testo, font, colonna);
    QVERIFY(!righe.isEmpty());

    // Nothing is lost or added: the characters other than blanks come back in their order.
    QString senzaSpazi = testo;
    // Every whitespace character goes here, but only plain blanks are removed from the joined
    // lines, so tabs or line breaks left inside a line would fail the comparison; for example "uno
    // due\r\ntre" becomes "unoduetre".
    senzaSpazi.remove(QRegularExpression(QStringLiteral("\\s")));
    QCOMPARE(righe.join(QString()).remove(QLatin1Char(' ')), senzaSpazi);

    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QString& riga = righe.at(i);
        QVERIFY2(larghezza(font, riga) <= colonna, qPrintable(riga));
        QVERIFY(!riga.startsWith(QLatin1Char(' ')) && !riga.endsWith(QLatin1Char(' ')));
        // A line is broken only when the next word would not fit on it.
        if (i + 1 < righe.size() && testo.simplified().contains(riga + QLatin1Char(' ') + righe.at(i + 1))) {
            // First word of the following line: had it fit, it should have stayed on this one.
            const QString prossima = righe.at(i + 1).section(QLatin1Char(' '), 0, 0);
            QVERIFY2(larghezza(font, riga + QLatin1Char(' ') + prossima) > colonna, qPrintable(riga));
        }
    }
}

void TestGuidaPdf::misuraFigura_data()
{
    QTest::addColumn<QSize>("pixel");
    QTest::addColumn<QSizeF>("attesa");

    // Column 600 wide, at most 300 tall.
    QTest::newRow("small, three quarters") << QSize(200, 100) << QSizeF(150, 75);
    QTest::newRow("wide, to the column") << QSize(1600, 400) << QSizeF(600, 150);
    QTest::newRow("tall, to the height") << QSize(400, 800) << QSizeF(150, 300);
    QTest::newRow("screen, width and height both bound") << QSize(1280, 800) << QSizeF(480, 300);
}

void TestGuidaPdf::misuraFigura()
{
    QFETCH(QSize, pixel);
    QFETCH(QSizeF, attesa);
    const QSizeF misura = guidapdf::misuraFigura(pixel, 600, 300);
    // The sizes are doubles, so they are compared within a small tolerance rather than exactly.
    QVERIFY2(qAbs(misura.width() - attesa.width()) < 1e-6 && qAbs(misura.height() - attesa.height()) < 1e-6,
        qPrintable(QStringLiteral("%1 x %2").arg(misura.width()).arg(misura.height())));
}

void TestGuidaPdf::capitoliDaiTestiDellaGuida()
{
    const QList<Capitolo> tutti = capitoli(QStringLiteral(PESALIBRO_DOCS));
    // Exactly four chapters, in this order, each titled from the help texts.
    QCOMPARE(tutti.size(), 4);
    QCOMPARE(tutti.at(0).titolo, guida::titolo(ui::Guida::Avvio));
    QCOMPARE(tutti.at(1).titolo, guida::titolo(ui::Guida::GestioneDiari));
    QCOMPARE(tutti.at(2).titolo, guida::titolo(ui::Guida::Versioni));
    QCOMPARE(tutti.at(3).titolo, guida::titolo(ui::Guida::Esportazione));
    QCOMPARE(tutti.at(1).paragrafi, guida::paragrafi(ui::Guida::GestioneDiari));
    QCOMPARE(tutti.at(2).paragrafi, guida::paragrafi(ui::Guida::Versioni));
    QCOMPARE(tutti.at(3).paragrafi, guida::paragrafi(ui::Guida::Esportazione));

    // The first chapter is the start-screen help without the diary help it embeds: introduction
    // first, closing last, nothing twice in the guide.
    const QStringList avvio = guida::paragrafi(ui::Guida::Avvio);
    const QStringList& primo = tutti.at(0).paragrafi;
    QCOMPARE(primo.first(), avvio.first());
    QCOMPARE(primo.last(), avvio.last());
    // The first chapter plus every GestioneDiari paragraph must add up to the Avvio help, so
    // exactly the embedded diary help is taken out of it.
    QCOMPARE(primo.size() + tutti.at(1).paragrafi.size(), avvio.size());

    // Every screenshot stands after a paragraph of its own chapter and exists.
    for (const Capitolo& c : tutti) {
        for (const Figura& f : c.figure) {
            QVERIFY2(QFile::exists(f.file), qPrintable(f.file));
            // f.dopo is a text fragment; the figure passes when any paragraph of its own chapter
            // contains it.
            const bool trovato = std::any_of(
                c.paragrafi.cbegin(), c.paragrafi.cend(), [&f](const QString& p) { return p.contains(f.dopo); });
            QVERIFY2(trovato, qPrintable(f.dopo));
        }
    }
}

void TestGuidaPdf::pagineContengonoOgniParagrafo()
{
    const QList<Capitolo> tutti = capitoli(QStringLiteral(PESALIBRO_DOCS));
    const auto guida = creaGuida(tutti);
    // Prepared() is read only after PrepareReport has laid the pages out.
    guida->PrepareReport();
    const report::PreparedReport& pagine = guida->Prepared();
    QVERIFY(pagine.pages.size() >= 5);

    // Read back page by page, the lines give the paragraphs of the chapters in order.
    QStringList letto;
    for (const report::PreparedPage& page : pagine.pages)
        letto += righeParagrafi(page);
    QString atteso;
    for (const Capitolo& c : tutti)
        atteso += c.paragrafi.join(QLatin1Char(' ')) + QLatin1Char(' ');
    // Each chapter's paragraphs are joined with blanks and simplified() collapses runs and drops
    // the trailing blank, so wrapping may move breaks but can neither lose nor reorder words.
    QCOMPARE(letto.join(QLatin1Char(' ')), atteso.simplified());

    // Every screenshot is on a page, once.
    int figure = 0;
    for (const Capitolo& c : tutti)
        figure += int(c.figure.size());
    int disegnate = 0;
    for (const report::PreparedPage& page : pagine.pages)
        for (const report::PreparedItem& item : page.items)
            if (item.kind == report::PreparedItem::Kind::Picture && item.picture.endsWith(QLatin1String(".png")))
                ++disegnate;
    QCOMPARE(disegnate, figure);
}

void TestGuidaPdf::tuttoDentroLaPagina()
{
    const auto guida = creaGuida(capitoli(QStringLiteral(PESALIBRO_DOCS)));
    guida->PrepareReport();
    const double k = report::kUnitaPerMm;
    // The printable area of an A4 sheet with margins of 15 mm or more.
    const QRectF area(15 * k, 15 * k, (210 - 30) * k, (297 - 30) * k);
    for (int p = 0; p < guida->Prepared().pages.size(); ++p) {
        const report::PreparedPage& page = guida->Prepared().pages.at(p);
        QCOMPARE(page.paperMm, kA4Mm);
        QCOMPARE(page.orientation, QPageLayout::Portrait);
        QList<QRectF> corpo;
        for (const report::PreparedItem& item : page.items) {
            const QString where = QStringLiteral("page %1, %2").arg(p + 1).arg(item.name);
            // A line is checked through its two corners rather than as a rectangle.
            if (item.kind == report::PreparedItem::Kind::Line)
                QVERIFY2(area.contains(item.box.topLeft()) && area.contains(item.box.bottomRight()), qPrintable(where));
            else
                QVERIFY2(area.contains(item.box), qPrintable(where));
            if (item.kind == report::PreparedItem::Kind::Text) {
                // Every line of a box shows whole: the box is as tall as its lines.
                QVERIFY2(item.count * item.style.pitch() <= item.box.height() + 1e-6, qPrintable(where));
                QCOMPARE(item.count, item.lines.size());
            }
            if (item.name.startsWith(QLatin1String("txtParagrafo")) || item.name.startsWith(QLatin1String("imgFigura"))
                || item.name.startsWith(QLatin1String("txtDidascalia")))
                corpo.append(item.box);
        }
        // Paragraphs, pictures and captions never lie over one another.
        for (qsizetype i = 0; i < corpo.size(); ++i)
            for (qsizetype j = i + 1; j < corpo.size(); ++j)
                QVERIFY2(!corpo.at(i).intersected(corpo.at(j)).isValid()
                        || corpo.at(i).intersected(corpo.at(j)).height() < 1e-6,
                    qPrintable(QStringLiteral("page %1, items %2 and %3").arg(p + 1).arg(i).arg(j)));
    }
}

void TestGuidaPdf::indiceEPiediDiPagina()
{
    const QList<Capitolo> tutti = capitoli(QStringLiteral(PESALIBRO_DOCS));
    const auto guida = creaGuida(tutti);
    guida->PrepareReport();
    const QList<report::PreparedPage>& pagine = guida->Prepared().pages;
    const int totale = int(pagine.size());

    // The first page is the contents page: it names the product and carries no footer.
    QCOMPARE(testoDi(pagine.first(), QStringLiteral("txtProdotto")), QStringLiteral("Pesalibro"));
    QVERIFY(testoDi(pagine.first(), QStringLiteral("txtPiede")).isEmpty());
    // Footers count pages from 1, so the page at index p reads p + 1 out of the total.
    for (int p = 1; p < totale; ++p)
        QCOMPARE(testoDi(pagine.at(p), QStringLiteral("txtPiede")),
            QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(totale));

    // The contents name the page where each chapter's title stands.
    for (int c = 0; c < tutti.size(); ++c) {
        // Contents entries are numbered from 1, matching the txtVoce and txtPaginaVoce name
        // suffixes.
        const QString n = QString::number(c + 1);
        QCOMPARE(
            testoDi(pagine.first(), QStringLiteral("txtVoce") + n), n + QStringLiteral(".  ") + tutti.at(c).titolo);
        bool ok = false;
        // The listed page is 1-based and must lie after the contents page, so index pagina - 1 is
        // the page holding the chapter title.
        const int pagina = testoDi(pagine.first(), QStringLiteral("txtPaginaVoce") + n).toInt(&ok);
        QVERIFY(ok && pagina >= 2 && pagina <= totale);
        QCOMPARE(testoDi(pagine.at(pagina - 1), QStringLiteral("txtTitoloCapitolo")), tutti.at(c).titolo);
    }
}

void TestGuidaPdf::immaginePngNelReport()
{
    // A red picture twice as wide as tall: in a square box it is centred with white above and below.
    QImage rosso(40, 20, QImage::Format_RGB32);
    rosso.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && rosso.save(&buffer, "PNG"));

    report::Report r(QStringLiteral("prova"));
    report::Page* pagina = r.addPage(QStringLiteral("pagProva"), kA4Mm, QPageLayout::Portrait, QMarginsF());
    // The picture's file name is empty, so whatever shows on the page must come from the PNG bytes
    // in dati.
    pagina->addPicture(QStringLiteral("imgProva"), QRectF(10, 10, 100, 100), QString())->dati = png;
    r.PrepareReport();
    QCOMPARE(r.Prepared().pages.size(), 1);

    QImage image = paginaBianca(200, 200);
    {
        QPainter painter(&image);
        report::paintPage(painter, r.Prepared().pages.first(), 1.0);
    }
    // At scale 1.0 the 40x20 picture fills the 100x100 box at width 100 and height 50, centred
    // from y 35 to 85: (60,60) and (12,50) fall inside it, (60,20) above it and (60,100) below it.
    QCOMPARE(image.pixelColor(60, 60), QColor(Qt::red));
    QCOMPARE(image.pixelColor(12, 50), QColor(Qt::red));
    QCOMPARE(image.pixelColor(60, 20), QColor(Qt::white));
    QCOMPARE(image.pixelColor(60, 100), QColor(Qt::white));
}

void TestGuidaPdf::figureConLoroImmagini()
{
    const QList<Capitolo> tutti = capitoli(QStringLiteral(PESALIBRO_DOCS));
    const auto guida = creaGuida(tutti);
    guida->PrepareReport();
    int figure = 0;
    for (const report::PreparedPage& page : guida->Prepared().pages) {
        for (const report::PreparedItem& item : page.items) {
            if (!item.name.startsWith(QLatin1String("imgFigura")))
                continue;
            ++figure;
            // The screenshot itself travels with the page, and its box keeps the picture's aspect.
            const QImage image = QImage::fromData(item.pictureData);
            QVERIFY2(!image.isNull(), qPrintable(item.picture));
            QCOMPARE(image.size(), QImage(item.picture).size());
            const double aspetto = double(image.width()) / image.height();
            QVERIFY(qAbs(item.box.width() / item.box.height() - aspetto) < 0.01);
        }
    }
    int attese = 0;
    for (const Capitolo& c : tutti)
        attese += int(c.figure.size());
    QCOMPARE(figure, attese);
}

void TestGuidaPdf::scriveIlPdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("Guida.pdf"));
    QString errore;
    // scriviGuida returns false on failure and fills errore, which is printed if the check fails.
    QVERIFY2(scriviGuida(QStringLiteral(PESALIBRO_DOCS), pdf, &errore), qPrintable(errore));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A PDF starts with its %PDF- header and ends, apart from trailing blanks, with %%EOF.
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));
    // The screenshots are in it: a document of text alone would be far smaller.
    QVERIFY(bytes.count("/Subtype /Image") >= 10);
}

void TestGuidaPdf::senzaImmaginiNessunPdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("Guida.pdf"));
    QString errore;
    // The folder named "nessuna" holds no screenshots: writing must fail, name a PNG in the error
    // and leave no PDF behind.
    QVERIFY(!scriviGuida(dir.filePath(QStringLiteral("nessuna")), pdf, &errore));
    QVERIFY(errore.contains(QLatin1String(".png")));
    QVERIFY(!QFile::exists(pdf));
}

// Creates the application object and runs every private slot of TestGuidaPdf.
QTEST_MAIN(TestGuidaPdf)
#include "tst_guida_pdf.moc"
