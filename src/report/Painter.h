#pragma once

#include "report/PreparedReport.h"

#include <QFont>
#include <QList>
#include <QString>

#include <functional>

class QFontMetricsF;
class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Draws prepared pages onto any paged device (a printer, a PDF writer), one page at a time.
namespace report {

// The font of a text style, sized in points.
QFont fontFor(const TextStyle& style);

// The part of a line that shows in a box of the given width: every character that starts inside
// the box. The last one may stand across the edge; the painter's clip cuts it there.
QString visibleText(const QFontMetricsF& metrics, const QString& text, double width);

// The sheet, its size and orientation, with no margins: positions are measured from the paper's
// corner.
QPageLayout pageLayoutFor(const PreparedPage& page);

// Draws one page; scale is device pixels per report unit.
void paintPage(QPainter& painter, const PreparedPage& page, double scale);

// Told before each page is drawn: how many pages are done and how many there are in all. It
// answers false to stop the job there (the user cancelled it).
using Avanzamento = std::function<bool(int fatte, int totale)>;

// Draws the pages in the order given by their indices (all of them when empty), starting a new
// page of the device before each but the first; one page is drawn at a time. False when the
// device cannot be painted on or the job was stopped.
bool paintReport(QPagedPaintDevice* device, const PreparedReport& report, const QList<int>& order = {},
    const Avanzamento& avanzamento = {});

// The indices of the pages to print: pages from..to (1-based, 0 for "all"), copies of them either
// collated (the whole run repeated) or page by page.
QList<int> printOrder(int pageCount, int from, int to, int copies, bool collate);

// Writes the prepared pages as a PDF document titled with the report's title, in the order given
// (all pages when empty). The document streams to the device page by page, so memory does not
// grow with the number of pages. False, with nothing promised about what reached the device, when
// a write was refused or the job was stopped.
bool writePdf(
    const PreparedReport& report, QIODevice* out, const QList<int>& order = {}, const Avanzamento& avanzamento = {});

} // namespace report
