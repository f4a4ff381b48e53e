/*
 * Builds the weight-trend design and fills it for printing. creaRepAndamento makes an unprinted
 * portrait "Data" page and a landscape A4 page with 10 mm margins. That page holds a slate-grey
 * title bar, a band with the chart picture and two note lines, and a footer whose [DATE]
 * expression expands. preparaAndamento works on a design built this way: it writes the diary's
 * name, the two notes and the chart data into the named objects, then lays out the pages.
 */
#include "data/Scheda.h"
#include "platform/Failure.h"
#include "report/Designs.h"
#include "report/Report.h"

namespace report {
namespace {

const QColor kGrigioArdesia(0x70, 0x80, 0x90);

// Report units of the page: A4 landscape less 10 mm all round.
constexpr double kLarghezza = 1031.81;
constexpr double kAltezzaFascia = 30.24;
// The charts keep the proportions they have on screen (946 x 518 pixels).
constexpr double kAltezzaGrafico = kLarghezza * 518.0 / 946.0;

TextStyle verdana(double points, const QColor& colour)
{
    TextStyle s;
    s.family = QStringLiteral("Verdana");
    s.pointSize = points;
    s.bold = true;
    s.color = colour;
    s.hAlign = Qt::AlignHCenter;
    s.vCenter = true;
    return s;
}

} // namespace

std::unique_ptr<Report> creaRepAndamento()
{
    auto rep = std::make_unique<Report>(QString::fromLatin1(kNomeRepAndamento));
    const QSizeF a4(210, 297);
    rep->addPage(QStringLiteral("Data"), a4, QPageLayout::Portrait, QMarginsF(), false);
    Page* page = rep->addPage(QStringLiteral("Page"), a4, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));

    Band* title = page->addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle, kAltezzaFascia);
    TextBox* txtTitolo = title->addText(QStringLiteral("txtTitolo"), QRectF(7.56, 3.78, kLarghezza, 18.90),
        QStringLiteral("Andamento del peso"), verdana(9, Qt::white));
    txtTitolo->fill = kGrigioArdesia;

    Band* master = page->addBand(QStringLiteral("MasterData"), BandKind::MasterData, kAltezzaGrafico + 58);
    master->addPicture(QStringLiteral("imgGrafico"), QRectF(7.56, 4, kLarghezza, kAltezzaGrafico), QString());
    master->addText(QStringLiteral("txtNota"), QRectF(7.56, kAltezzaGrafico + 10, kLarghezza, 18.90), QString(),
        verdana(8, QColor(0xDC, 0x14, 0x3C)));
    master->addText(QStringLiteral("txtPrevisione"), QRectF(7.56, kAltezzaGrafico + 32, kLarghezza, 18.90), QString(),
        verdana(8, QColor(0x1F, 0x4E, 0x79)));

    Band* footer = page->addBand(QStringLiteral("Footer"), BandKind::DataFooter, kAltezzaFascia);
    TextBox* txtPagina = footer->addText(QStringLiteral("txtPagina"), QRectF(11.34, 7.56, 1028.03, 18.90),
        QStringLiteral("Stampa eseguita in data [DATE]"), verdana(8, Qt::white));
    txtPagina->fill = kGrigioArdesia;
    txtPagina->expressions = true;
    return rep;
}

void preparaAndamento(
    Report& rep, const QString& nomeDiario, const QByteArray& grafico, const QString& nota, const QString& previsione)
{
    // The title and the note print as they are: a diary's name is the user's, not an expression.
    casella(rep, QStringLiteral("txtTitolo")).SetText(Rifila(nomeDiario));
    // SetText splits the text at line breaks. The box is 18.90 high and an 8 pt pitch is 12.8, so
    // only the first line of a note with several lines shows.
    casella(rep, QStringLiteral("txtNota")).SetText(nota);
    casella(rep, QStringLiteral("txtPrevisione")).SetText(previsione);
    auto* picture = rep.Find<Picture>(QStringLiteral("imgGrafico"));
    // A design without the picture throws a Failure, as the text lookups through casella do.
    if (!picture)
        throw pesalibro::Failure(
            QStringLiteral("Il modello di stampa \"%1\" non contiene l'immagine \"imgGrafico\"").arg(rep.name()));
    picture->dati = grafico;
    // true discards pages from any earlier preparation, so preparing the same design again does
    // not add to them.
    rep.PrepareReport(true);
}

} // namespace report
