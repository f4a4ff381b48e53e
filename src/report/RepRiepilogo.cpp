/*
 * Builds the summary design, a title bar, a list of text lines that may run over many sheets, and
 * a footer, and fills the list before laying it out. casella, which the other designs also use,
 * finds a text box by name and throws a Failure naming the design and the box when it is missing.
 * preparaRiepilogo sizes the list box and its band to the number of lines, so the layout shows
 * every line and splits the band only between lines.
 */
#include "report/Designs.h"

#include "platform/Failure.h"

namespace report {

namespace {

const QColor kGrigioArdesia(0x70, 0x80, 0x90);

TextStyle verdana(double points)
{
    TextStyle s;
    s.family = QStringLiteral("Verdana");
    s.pointSize = points;
    s.bold = true;
    s.color = Qt::white;
    s.hAlign = Qt::AlignHCenter;
    s.vCenter = true;
    return s;
}

} // namespace

TextBox& casella(const Report& report, const QString& nome)
{
    auto* box = report.Find<TextBox>(nome);
    if (!box)
        throw pesalibro::Failure(
            QStringLiteral("Il modello di stampa \"%1\" non contiene la casella \"%2\"").arg(report.name(), nome));
    return *box;
}

std::unique_ptr<Report> creaRepRiepilogo()
{
    auto rep = std::make_unique<Report>(QStringLiteral("Riepilogo dati"));
    const QSizeF a4(210, 297);
    rep->addPage(QStringLiteral("Data"), a4, QPageLayout::Portrait, QMarginsF(), false);
    Page* page = rep->addPage(QStringLiteral("Page"), a4, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));

    Band* title = page->addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle, 30.24);
    TextBox* txtTitolo = title->addText(
        QStringLiteral("txtTitolo"), QRectF(7.56, 3.78, 1031.81, 18.90), QStringLiteral("Riepilogo"), verdana(9));
    txtTitolo->fill = kGrigioArdesia;
    // Unlike the weight-trend title, this one takes expressions, so a [DATE] in the given title
    // prints as today's date.
    txtTitolo->expressions = true;

    Band* master = page->addBand(QStringLiteral("MasterData"), BandKind::MasterData, 10);
    // The layout may carry what does not fit onto further sheets, cutting only between lines of
    // the list.
    master->allowSplit = true;
    TextStyle lista;
    lista.family = QStringLiteral("Courier New");
    lista.pointSize = 8;
    lista.linePitch = kPassoRiepilogo;
    TextBox* txtRiepilogo
        = master->addText(QStringLiteral("txtRiepilogo"), QRectF(11.34, 0, 1031.81, 0), QString(), lista);
    // An empty text still splits into one empty line; clearing it leaves the box with no lines
    // until preparaRiepilogo adds them.
    txtRiepilogo->ClearLines();
    txtRiepilogo->expressions = true;

    Band* footer = page->addBand(QStringLiteral("Footer"), BandKind::DataFooter, 30.24);
    TextBox* txtPagina = footer->addText(QStringLiteral("txtPagina"), QRectF(11.34, 7.56, 1028.03, 18.90),
        QStringLiteral("Stampa eseguita in data [DATE]"), verdana(8));
    txtPagina->fill = kGrigioArdesia;
    txtPagina->expressions = true;
    return rep;
}

void preparaRiepilogo(Report& rep, const QString& titolo, const QStringList& righe)
{
    casella(rep, QStringLiteral("txtTitolo")).SetText(Rifila(titolo));
    TextBox& txtRiepilogo = casella(rep, QStringLiteral("txtRiepilogo"));
    // Cleared first so that preparing the same design again replaces the list instead of adding to
    // it.
    txtRiepilogo.ClearLines();
    for (const QString& riga : righe)
        txtRiepilogo.AddLine(riga);
    // A height of exactly LineCount pitches means n lines give floor(n·p / p) = n shown lines,
    // with none dropped by the height limit.
    txtRiepilogo.SetHeight(double(txtRiepilogo.LineCount()) * kPassoRiepilogo);
    ReportObject* master = rep.FindObject(QStringLiteral("MasterData"));
    if (!master)
        throw pesalibro::Failure(
            QStringLiteral("Il modello di stampa \"%1\" non contiene la banda \"MasterData\"").arg(rep.name()));
    // The band is 10 units taller than the list, e.g. 50 lines at pitch p make a band 50p + 10
    // high.
    master->SetHeight(txtRiepilogo.height() + 10);
    rep.PrepareReport(true);
}

} // namespace report
