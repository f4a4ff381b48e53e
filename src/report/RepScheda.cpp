/*
 * Builds the one-page portrait diet-diary form and fills its fields. creaRepScheda draws
 * everything on a single page with no margins through Disegno, a small helper that adds texts,
 * value boxes, frames, section bars, lines and pictures; rigaPasto repeats the five meal rows from
 * the kPasti table. preparaScheda then writes the diary's name and, for each field index below
 * kNumeroCampi, the text from testoStampato into the box named by nomeEditCampo. casella throws
 * when a name is missing, so those names must match the ones created here. Positions are report
 * units from the sheet's top-left corner.
 */
#include "report/Designs.h"

#include <array>

namespace report {

namespace {

const QColor kAliceBlue(0xF0, 0xF8, 0xFF);
const QColor kBeige(0xF5, 0xF5, 0xDC);
const QColor kLavanda(0xE6, 0xE6, 0xFA);
const QColor kMarrone(0xA5, 0x2A, 0x2A);

constexpr double kAltezzaRiquadro = 18.90; // value boxes, macro boxes, section bars
// Width of each of the four macro frames in a meal row.
constexpr double kLarghezzaMacro = 147.40;

// Every style built here is centred vertically in its box.
TextStyle arial(double points, bool bold, const QColor& color, Qt::Alignment align)
{
    TextStyle s;
    s.family = QStringLiteral("Arial");
    s.pointSize = points;
    s.bold = bold;
    s.color = color;
    s.hAlign = align;
    s.vCenter = true;
    return s;
}

// Shared styles: values left-aligned or centred, maroon bold captions, and bold 9 pt section
// titles.
const TextStyle kDato = arial(7, false, Qt::black, Qt::AlignLeft);
const TextStyle kDatoCentrato = arial(7, false, Qt::black, Qt::AlignHCenter);
const TextStyle kDidascalia = arial(7, true, kMarrone, Qt::AlignLeft);
const TextStyle kTitoloSezione = arial(9, true, Qt::black, Qt::AlignHCenter);

// Adds objects to one page. Besides the page, its only state is the count that names lines, so
// lines are numbered across the whole form in the order they are drawn.
class Disegno
{
public:
    explicit Disegno(Page* page)
        : m_page(page)
    {
    }

    // Like every add here, it appends to the page, so later objects follow earlier ones in the
    // prepared page's items.
    void testo(const QString& nome, double x, double y, double w, double h, const QString& text, const TextStyle& style)
    {
        m_page->addText(nome, QRectF(x, y, w, h), text, style);
    }

    // An alice-blue value box with a thin black border, 18.90 high.
    void riquadroValore(const QString& nome, double x, double y, double w)
    {
        // Always filled alice blue with a black frame; only the position and width vary.
        m_page->addRect(nome, QRectF(x, y, w, kAltezzaRiquadro), kAliceBlue, Qt::black);
    }

    // A caption, then the value box and its data text.
    void campo(const QString& didascalia, const QString& testoDidascalia, double xd, double yd, double wd,
        const QString& nome, double x, double y, double w, const TextStyle& style, double xb, double yb, double wb)
    {
        // Captions are 11.34 high; the data text is 12.85 high and sits inside its 18.90 box, e.g.
        // txtPaziente lies 3.78 right of and 3.02 below its box's corner.
        testo(didascalia, xd, yd, wd, 11.34, testoDidascalia, kDidascalia);
        // The box is named after the text with its first three characters replaced by "bkg":
        // txtPaziente gives bkgPaziente. It is added before the text, so the text follows it in
        // the page's items.
        riquadroValore(QStringLiteral("bkg") + nome.mid(3), xb, yb, wb);
        // The data text starts empty; preparaScheda fills it.
        testo(nome, x, y, w, 12.85, QString(), style);
    }

    void titoloSezione(const QString& nome, const QString& text, double yTesto, double yBarra)
    {
        // The bar has no frame (an invalid colour) and always spans 708.28 from x 41.57.
        m_page->addRect(
            QStringLiteral("bkg") + nome, QRectF(41.57, yBarra, 708.28, kAltezzaRiquadro), kBeige, QColor());
        // The title's y is passed apart from the bar's; the callers place it about 2.3 to 3 units
        // lower.
        testo(nome, 45.35, yTesto, 699.21, 15.12, text, kTitoloSezione);
    }

    // Lines are given by start and length: x + length, or y + length, is the end point.
    void orizzontale(double x, double y, double lunghezza) { linea(QPointF(x, y), QPointF(x + lunghezza, y)); }
    void verticale(double x, double y, double lunghezza) { linea(QPointF(x, y), QPointF(x, y + lunghezza)); }

    // A black frame with no fill.
    void cornice(const QString& nome, const QRectF& r) { m_page->addRect(nome, r, QColor(), Qt::black); }

    void immagine(const QString& nome, const QRectF& r, const QString& risorsa)
    {
        m_page->addPicture(nome, r, risorsa);
    }

private:
    void linea(const QPointF& from, const QPointF& to)
    {
        // Lines are named Line01, Line02, … in drawing order. The form draws 16, so the names stay
        // at two digits.
        m_page->addLine(QStringLiteral("Line%1").arg(++m_linee, 2, 10, QLatin1Char('0')), from, to);
    }

    Page* m_page;
    int m_linee = 0;
};

// One meal row: the object name and text of its caption, the word used in its object names, the
// three-letter prefix of its macro fields, the icon's resource name, and the y of each element.
struct Pasto
{
    const char* didascalia;
    const char* testoDidascalia;
    const char* pasto; // Colazione, Spuntino, ...
    const char* prefisso; // Col, Spu, ...
    const char* immagine;
    double yDidascalia, yRiquadroCibo, yCibo, yRiquadriMacro, yMacro, yImmagine;
};

// The rows lie about 60 units apart, from 309.92 to 551.81 for the captions.
constexpr std::array<Pasto, 5> kPasti = { {
    { "Memo2", "COLAZIONE", "Colazione", "Col", "colazione", 309.92, 322.02, 325.80, 343.94, 347.72, 326.55 },
    { "Memo22", "SPUNTINO", "Spuntino", "Spu", "spuntino", 369.64, 381.73, 385.51, 403.65, 407.43, 386.27 },
    { "Memo35", "PRANZO", "Pranzo", "Pra", "pranzo", 430.87, 442.96, 446.74, 464.88, 468.66, 447.50 },
    { "Memo45", "MERENDA", "Merenda", "Mer", "merenda", 491.34, 503.43, 507.21, 525.35, 529.13, 506.46 },
    { "Memo62", "CENA", "Cena", "Cen", "cena", 551.81, 563.91, 567.69, 585.83, 589.61, 568.44 },
} };

void rigaPasto(Disegno& d, const Pasto& p)
{
    const QString pasto = QLatin1String(p.pasto);
    const QString prefisso = QLatin1String(p.prefisso);
    d.testo(QLatin1String(p.didascalia), 45.35, p.yDidascalia, 245.67, 11.34, QLatin1String(p.testoDidascalia),
        kDidascalia);
    // Food box named e.g. bkgColazione, 623.62 wide, with its text 3.78 in.
    d.riquadroValore(QStringLiteral("bkg") + pasto, 45.35, p.yRiquadroCibo, 623.62);
    d.testo(QStringLiteral("txt%1_G1").arg(pasto), 49.13, p.yCibo, 615.31, 12.85, QString(), kDato);

    struct Macro
    {
        const char* nome;
        const char* testo;
        double xRiquadro, xTesto;
    };
    // Four frames 147.40 wide with gaps of 11.34: 45.35 + 147.40 + 11.34 = 204.09, the next x.
    // Each text starts 3.78 inside its frame.
    static constexpr std::array<Macro, 4> macro = { {
        { "Proteine", "PROTEINE", 45.35, 49.13 },
        { "Grassi", "GRASSI", 204.09, 207.87 },
        { "Carbo", "CARBOIDRATI", 362.83, 366.61 },
        { "Kcal", "KCAL", 521.58, 525.35 },
    } };
    for (const Macro& m : macro) {
        const QString nome = prefisso + QLatin1String(m.nome);
        // Frames are named e.g. shpColProteine and have no fill.
        d.cornice(
            QStringLiteral("shp") + nome, QRectF(m.xRiquadro, p.yRiquadriMacro, kLarghezzaMacro, kAltezzaRiquadro));
        const bool kcal = qstrcmp(m.nome, "Kcal") == 0;
        // The text, e.g. txtColProteine_G1, holds the heading word (PROTEINE, …) until
        // preparaScheda replaces it. Only the Kcal text is bold.
        d.testo(QStringLiteral("txt%1_G1").arg(nome), m.xTesto, p.yMacro, 139.84, 12.85, QLatin1String(m.testo),
            kcal ? arial(7, true, Qt::black, Qt::AlignLeft) : kDato);
    }
    // The icon comes from the Qt resource system, e.g. :/report/pranzo.svg, at the right end of
    // the row.
    d.immagine(QStringLiteral("ico") + pasto, QRectF(676.54, p.yImmagine, 71.81, 34.02),
        QStringLiteral(":/report/%1.svg").arg(QLatin1String(p.immagine)));
}

} // namespace

std::unique_ptr<Report> creaRepScheda()
{
    auto rep = std::make_unique<Report>(QStringLiteral("Scheda Diario Dieta"));
    const QSizeF a4(210, 297);
    // Index 0, never laid out; the form is index 1, which preparaScheda looks up by that index.
    rep->addPage(QStringLiteral("Data"), a4, QPageLayout::Portrait, QMarginsF(), false);
    // With no margins, sheet positions equal the design's coordinates.
    Page* page = rep->addPage(QStringLiteral("Page1"), a4, QPageLayout::Portrait, QMarginsF());
    Disegno d(page);

    // Heading: the diary's name on a lavender bar inside a frame.
    d.cornice(QStringLiteral("shpNome"), QRectF(37.04, 39.31, 718.11, 29.86));
    // Lavender with no frame, drawn inside the frame added just before.
    page->addRect(QStringLiteral("bkgNome"), QRectF(41.57, 43.09, 709.80, 21.92), kLavanda, QColor());
    d.testo(QStringLiteral("txtNome"), 46.87, 46.87, 699.21, 16.63, QStringLiteral("Denominazione Studio Dietologico"),
        arial(10, true, Qt::black, Qt::AlignHCenter));

    // Personal data.
    d.orizzontale(37.80, 81.64, 718.11);
    // These five lines, Line01 to Line05, close the personal-data section: three horizontals
    // across 718.11 and two sides 117.17 long, from 83.15 down to 200.32.
    d.orizzontale(37.80, 111.12, 718.11);
    d.orizzontale(37.80, 200.32, 718.11);
    d.verticale(37.80, 83.15, 117.17);
    d.verticale(755.91, 83.15, 117.17);
    d.titoloSezione(QStringLiteral("titResponsabile"), QStringLiteral("DATI PERSONALI"), 89.95, 86.93);
    d.campo(QStringLiteral("Memo3"), QStringLiteral("COGNOME E NOME"), 45.35, 117.17, 245.67,
        QStringLiteral("txtPaziente"), 49.13, 132.28, 339.40, kDato, 45.35, 129.26, 347.72);
    d.campo(QStringLiteral("Memo6"), QStringLiteral("SESSO"), 404.41, 117.17, 68.03, QStringLiteral("txtSesso"), 408.19,
        132.28, 59.72, kDatoCentrato, 404.41, 129.26, 68.03);
    d.campo(QStringLiteral("Memo7"), QStringLiteral("DATA DI NASCITA"), 483.78, 117.17, 132.28,
        QStringLiteral("txtDataNasc"), 487.56, 132.28, 256.25, kDatoCentrato, 483.78, 129.26, 264.57);
    d.campo(QStringLiteral("Memo4"), QStringLiteral("RECAPITO TELEFONICO"), 45.35, 154.96, 245.67,
        QStringLiteral("txtRecapito"), 49.13, 170.83, 422.55, kDato, 45.35, 167.06, 427.09);
    d.campo(QStringLiteral("Memo5"), QStringLiteral("STATURA"), 483.78, 154.96, 245.67, QStringLiteral("txtStatura"),
        487.56, 170.83, 256.25, kDatoCentrato, 483.78, 167.06, 264.57);

    // Foods of the five meals and the day's total.
    d.orizzontale(37.80, 275.91, 718.11);
    d.orizzontale(37.80, 306.14, 718.11);
    d.orizzontale(37.80, 616.06, 718.11);
    d.orizzontale(37.80, 657.64, 718.11);
    // The sides run 381.73 from 275.91, which is down to 657.64, the last horizontal of the
    // section.
    d.verticale(37.80, 275.91, 381.73);
    d.verticale(755.91, 275.91, 381.73);
    d.titoloSezione(QStringLiteral("Memo1"), QStringLiteral("ALIMENTI ASSUNTI"), 283.46, 281.20);
    // Each row adds a caption, a food box and text, four macro frames and texts, and an icon.
    for (const Pasto& p : kPasti)
        rigaPasto(d, p);
    // The lavender total bar sits between the horizontals at 616.06 and 657.64.
    page->addRect(QStringLiteral("bkgTotKcal"), QRectF(45.35, 623.62, 702.99, 25.70), kLavanda, QColor());
    d.testo(QStringLiteral("Memo64"), 52.91, 631.18, 362.83, 12.85, QStringLiteral("TOTALE KCAL ASSUNTE:"),
        arial(7, true, Qt::black, Qt::AlignLeft));
    // Right-aligned, so the number ends at 566.93 + 173.86 = 740.79.
    d.testo(QStringLiteral("txtTotKcal_G1"), 566.93, 631.18, 173.86, 12.85, QStringLiteral("0"),
        arial(7, true, Qt::black, Qt::AlignRight));

    // Body weight.
    d.cornice(QStringLiteral("shpPeso"), QRectF(37.80, 714.33, 718.11, 215.43));
    // The weight section has a frame instead of separate sides, and one line under its title.
    d.titoloSezione(QStringLiteral("Memo8"), QStringLiteral("PESO CORPOREO"), 721.89, 719.62);
    d.orizzontale(37.80, 743.06, 718.11);
    // The scale icon sits left of the four stacked fields.
    d.immagine(
        QStringLiteral("icoBilancia"), QRectF(151.18, 774.80, 147.40, 132.28), QStringLiteral(":/report/bilancia.svg"));
    // The four fields stack about 37.8 apart: captions at 763.47, 801.26, 839.06 and 876.85.
    d.campo(QStringLiteral("Memo10"), QStringLiteral("PESO RILEVATO"), 313.70, 763.47, 173.86,
        QStringLiteral("txtPeso"), 317.48, 778.58, 256.25, kDatoCentrato, 313.70, 775.56, 264.57);
    d.campo(QStringLiteral("Memo9"), QStringLiteral("DATA RILEVAMENTO"), 313.70, 801.26, 173.86,
        QStringLiteral("txtData"), 317.48, 817.13, 256.25, kDatoCentrato, 313.70, 813.36, 264.57);
    d.campo(QStringLiteral("Memo12"), QStringLiteral("PESO OBIETTIVO"), 313.70, 839.06, 173.86,
        QStringLiteral("txtObiettivo"), 317.48, 854.17, 256.25, kDatoCentrato, 313.70, 851.15, 264.57);
    d.campo(QStringLiteral("Memo11"), QStringLiteral("DIFFERENZA"), 313.70, 876.85, 173.86,
        QStringLiteral("txtDifferenza"), 317.48, 892.72, 256.25, kDatoCentrato, 313.70, 888.95, 264.57);

    // Activity, waist and notes.
    d.orizzontale(37.80, 986.46, 718.11);
    d.orizzontale(38.55, 1081.70, 716.60);
    // The sides are 94.49 long: 986.46 + 94.49 = 1080.95, about 0.75 above the bottom line at
    // 1081.70.
    d.verticale(37.80, 986.46, 94.49);
    d.verticale(755.91, 986.46, 94.49);
    d.campo(QStringLiteral("Memo52"), QStringLiteral("ATTIVITA' FISICA PRATICATA"), 45.35, 997.80, 245.67,
        QStringLiteral("txtAttivita"), 49.13, 1013.67, 551.06, kDato, 45.35, 1009.89, 559.37);
    d.campo(QStringLiteral("Memo13"), QStringLiteral("GIROVITA"), 616.06, 997.80, 132.28, QStringLiteral("txtGirovita"),
        619.84, 1012.91, 124.72, kDatoCentrato, 616.06, 1009.13, 132.28);
    d.campo(QStringLiteral("Memo80"), QStringLiteral("NOTE"), 45.35, 1039.37, 245.67, QStringLiteral("txtNote"), 49.13,
        1055.25, 694.68, kDato, 45.35, 1051.47, 702.99);
    return rep;
}

// The printed text of one field is v, the value after Rifila, plus a unit for measures (Statura
// and Girovita in cm; Peso, Obiettivo and Differenza in kg) or a heading before each meal's macro
// value; other fields print v alone. If Rifila gives "72", Peso prints "72 kg"; if it gives "450",
// CenKcal_G1 prints "KCAL: 450". An empty v still gets its unit, e.g. " kg".
QString testoStampato(int campo, const QString& valore)
{
    const QString v = Rifila(valore);
    switch (campo) {
    case Statura:
    case Girovita:
        return v + QStringLiteral(" cm");
    case Peso:
    case Obiettivo:
    case Differenza:
        return v + QStringLiteral(" kg");
    case ColProteine_G1:
    case SpuProteine_G1:
    case PraProteine_G1:
    case MerProteine_G1:
    case CenProteine_G1:
        return QStringLiteral("Proteine: ") + v;
    case ColGrassi_G1:
    case SpuGrassi_G1:
    case PraGrassi_G1:
    case MerGrassi_G1:
    case CenGrassi_G1:
        return QStringLiteral("Grassi: ") + v;
    case ColCarbo_G1:
    case SpuCarbo_G1:
    case PraCarbo_G1:
    case MerCarbo_G1:
    case CenCarbo_G1:
        return QStringLiteral("Carboidrati: ") + v;
    case ColKcal_G1:
    case SpuKcal_G1:
    case PraKcal_G1:
    case MerKcal_G1:
    case CenKcal_G1:
        return QStringLiteral("KCAL: ") + v;
    default:
        return v;
    }
}

void preparaScheda(Report& rep, const TScheda& scheda, const QString& nomeDiario)
{
    // Pages(1) returns null past the end; otherwise the form is set back to portrait before it is
    // laid out.
    if (Page* page = rep.Pages(1))
        page->SetOrientation(QPageLayout::Portrait);
    casella(rep, QStringLiteral("txtNome")).SetText(Rifila(nomeDiario));
    // casella throws on the first field whose box the design lacks; fields before it are already
    // filled.
    for (int campo = 0; campo < kNumeroCampi; ++campo)
        casella(rep, nomeEditCampo(campo)).SetText(testoStampato(campo, scheda[campo]));
    rep.PrepareReport(true);
}

} // namespace report
