/*
 * Holds the report design model and turns it into prepared pages. A Report owns pages, a page owns
 * bands and objects lying directly on it, and a band owns its objects; each add method returns a
 * pointer to the object its container keeps. PrepareReport runs one Layout for each printable
 * page. The Layout starts a sheet with the page's own objects, then stacks the bands down from the
 * top margin, opening new sheets when a band does not fit and cutting splittable bands between
 * text lines. Each text box becomes items that refer to ranges of one shared list of printed
 * lines.
 */
#include "report/Report.h"

#include "data/Impostazioni.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

// Absorbs rounding: a height of 3 pitches computed a little short still counts as 3 lines, and a
// band exactly as tall as the room left still fits.
constexpr double kEps = 1e-6;
// Open ends of a slice: from −∞ to +∞ takes a whole band.
constexpr double kInf = std::numeric_limits<double>::infinity();

const QString kDate = QStringLiteral("[DATE]");

// The lines as printed: with expressions on, "[DATE]" becomes today's date. The list is shared,
// not copied, when no line holds the expression.
QStringList expandLines(const TextBox& box, const QString& today)
{
    const QStringList& lines = box.Lines();
    if (!box.expressions)
        return lines;
    // Scanning first lets the common case return the list as it is.
    const bool any = std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.contains(kDate); });
    if (!any)
        return lines;
    QStringList expanded = lines;
    for (QString& l : expanded)
        l.replace(kDate, today);
    return expanded;
}

// The lines a text box can show: as many as its height holds, at least the first one.
qsizetype shownLines(const TextBox& box)
{
    const qsizetype n = box.LineCount();
    if (n == 0)
        return 0;
    // Worked: a box 18.90 high in 8 pt (pitch 12.8) gives floor(1.48) = 1. The clamp still shows
    // one line in a box 0 high and never more lines than exist.
    const auto fit = qsizetype(std::floor(box.height() / box.style.pitch() + kEps));
    return std::clamp<qsizetype>(fit, 1, n);
}

// Top of the first line's slot, in the box's container coordinates.
double blockTop(const TextBox& box)
{
    const double y = box.geometry().top();
    if (!box.style.vCenter)
        return y;
    return y + (box.height() - double(shownLines(box)) * box.style.pitch()) / 2;
}

// Lays one design page out into sheets.
class Layout
{
public:
    Layout(const Page& page, PreparedReport& out)
        : m_page(page)
        , m_out(out)
        , m_today(impostazioni::testoData(impostazioni::oggi()))
    {
        const QSizeF sheet = sheetSize();
        const QMarginsF m = page.marginsMm() * kUnitaPerMm;
        m_left = m.left();
        m_top = m.top();
        // At least 1, so a fresh sheet always has room; the splitting loop needs that to move
        // forward.
        m_areaHeight = std::max(1.0, sheet.height() - m.top() - m.bottom());
    }

    void run()
    {
        // The first sheet exists before any band, so even a design without bands gives a sheet
        // with the page's own objects.
        newSheet();
        std::vector<const Band*> order;
        for (const auto& b : m_page.bands())
            order.push_back(b.get());
        // The report title leads, whatever the order of the design.
        std::stable_partition(
            order.begin(), order.end(), [](const Band* b) { return b->bandKind() == BandKind::ReportTitle; });
        for (const Band* band : order)
            placeBand(*band);
    }

private:
    QSizeF sheetSize() const
    {
        const QSizeF mm
            = m_page.orientation() == QPageLayout::Landscape ? m_page.paperMm().transposed() : m_page.paperMm();
        return mm * kUnitaPerMm;
    }

    // A new sheet starts with the objects that lie directly on the page.
    void newSheet()
    {
        PreparedPage sheet;
        sheet.paperMm = m_page.paperMm();
        sheet.orientation = m_page.orientation();
        m_out.pages.append(sheet);
        // m_y is measured from the top margin, not from the paper's edge.
        m_y = 0;
        for (const auto& obj : m_page.objects())
            place(*obj, -kInf, kInf, m_top, true);
    }

    double room() const { return m_areaHeight - m_y; }

    void placeBand(const Band& band)
    {
        const double h = band.height();
        // It fits: placed whole, with band coordinate 0 at the current height.
        if (h <= room() + kEps) {
            emitBand(band, -kInf, kInf, m_top + m_y);
            m_y += h;
            return;
        }
        // An unsplittable band moves to a fresh sheet unless the current one is empty. A band
        // taller than the area is still placed whole, m_y then passes the area, and the next band
        // starts a new sheet.
        if (!band.allowSplit) {
            if (m_y > kEps)
                newSheet();
            emitBand(band, -kInf, kInf, m_top + m_y);
            m_y += h;
            return;
        }
        // What does not fit continues on the next sheet; a cut never halves a line of text.
        double done = 0;
        bool firstPiece = true;
        for (;;) {
            if (h - done <= room() + kEps) {
                // The base m_top + m_y − done puts band coordinate done at the current height; the
                // first piece uses −∞ so that it also takes anything above 0.
                emitBand(band, firstPiece ? -kInf : done, kInf, m_top + m_y - done);
                m_y += h - done;
                return;
            }
            double cut = lineSafeCut(band, done + room());
            // No progress means the first remaining line does not fit. A fresh sheet is tried
            // first; only on an empty sheet is the line cut through.
            if (cut <= done + kEps) {
                if (m_y > kEps) {
                    newSheet();
                    continue;
                }
                cut = done + room(); // a line taller than a whole sheet: cut it anyway
            }
            // The piece [done, cut) goes on this sheet; the rest continues at the top of the next
            // one.
            emitBand(band, firstPiece ? -kInf : done, cut, m_top + m_y - done);
            firstPiece = false;
            done = cut;
            newSheet();
        }
    }

    // Moves a cut up to the top of any line it would halve.
    static double lineSafeCut(const Band& band, double cut)
    {
        // Only text boxes move the cut; other objects print whole where their top lies. Worked:
        // block top 0, pitch 10, cut 35 gives k 3, and slot 30–40 holds the cut, so the result is
        // 30; a cut at 40 lies on a boundary and stays.
        double result = cut;
        for (const auto& obj : band.objects()) {
            if (obj->kind() != ObjectKind::Text)
                continue;
            const auto& box = static_cast<const TextBox&>(*obj);
            const qsizetype shown = shownLines(box);
            if (shown == 0)
                continue;
            const double p = box.style.pitch();
            const double top = blockTop(box);
            const auto k = qsizetype(std::floor((cut - top) / p + kEps));
            // A cut above the block or below its last shown line halves no line of this box.
            if (k < 0 || k >= shown)
                continue;
            const double slotTop = top + double(k) * p;
            if (slotTop < cut - kEps && slotTop + p > cut + kEps)
                result = std::min(result, slotTop);
        }
        return result;
    }

    // The band's slice [from, to) of its own coordinates, with band coordinate 0 at sheet y base.
    void emitBand(const Band& band, double from, double to, double base)
    {
        for (const auto& obj : band.objects())
            place(*obj, from, to, base, false);
    }

    void place(const ReportObject& obj, double from, double to, double base, bool onPage)
    {
        const QRectF g = obj.geometry();
        // Text boxes always go through emitText, on the page or in a band, so they are sliced by
        // lines and not by their top.
        if (obj.kind() == ObjectKind::Text) {
            emitText(static_cast<const TextBox&>(obj), from, to, base);
            return;
        }
        // Other objects print whole, on the sheet where their top lies.
        if (!onPage && !(g.top() >= from - kEps && g.top() < to - kEps))
            return;
        PreparedItem item;
        item.name = obj.name();
        // From band coordinates to the sheet: x shifts by the left margin and y by base.
        item.box = g.translated(m_left, base);
        item.fill = obj.fill;
        item.frame = obj.frame;
        item.frameWidth = obj.frameWidth;
        switch (obj.kind()) {
        case ObjectKind::Rect:
            item.kind = PreparedItem::Kind::Rect;
            break;
        case ObjectKind::Line:
            item.kind = PreparedItem::Kind::Line;
            break;
        case ObjectKind::Picture:
            item.kind = PreparedItem::Kind::Picture;
            item.picture = static_cast<const Picture&>(obj).resource;
            item.pictureData = static_cast<const Picture&>(obj).dati;
            break;
        // Bands, pages and any other kind give no item.
        default:
            return;
        }
        m_out.pages.last().items.append(item);
    }

    void emitText(const TextBox& box, double from, double to, double base)
    {
        const QRectF g = box.geometry();
        const double visibleTop = std::max(g.top(), from);
        const double visibleBottom = std::min(g.bottom(), to);
        const qsizetype shown = shownLines(box);
        const double p = box.style.pitch();
        const double top = blockTop(box);

        qsizetype begin = 0;
        qsizetype end = shown;
        if (from > -kInf)
            begin = std::max<qsizetype>(0, qsizetype(std::ceil((from - top) / p - kEps)));
        if (to < kInf)
            end = std::min<qsizetype>(shown, qsizetype(std::ceil((to - top) / p - kEps)));
        const qsizetype count = std::max<qsizetype>(0, end - begin);

        const bool decorated = box.fill.isValid() || box.frame.isValid();
        // With no lines in the slice, the box is kept only for a fill or frame that still shows in
        // it.
        if (count == 0 && !(decorated && visibleBottom > visibleTop + kEps))
            return;

        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        item.name = box.name();
        // The item's box is only the visible slice, so its fill and frame are cut along with it.
        item.box = QRectF(g.left() + m_left, visibleTop + base, g.width(), std::max(0.0, visibleBottom - visibleTop));
        item.fill = box.fill;
        item.frame = box.frame;
        item.frameWidth = box.frameWidth;
        item.style = box.style;
        item.lines = printedLines(box);
        item.first = begin;
        item.count = count;
        // Sheet y of line begin's slot; PreparedItem::lineSlot places line i one pitch lower per i
        // from here.
        item.firstLineTop = top + double(begin) * p + base;
        m_out.pages.last().items.append(item);
    }

    // The printed lines of a box, worked out once per preparation: a split box gives many items.
    QStringList printedLines(const TextBox& box)
    {
        // Cached per box for the life of this Layout, which is one design page. Every piece of a
        // split box gets the same list, shared rather than copied.
        auto it = m_printed.find(&box);
        if (it == m_printed.end())
            it = m_printed.insert(&box, expandLines(box, m_today));
        return it.value();
    }

    const Page& m_page;
    PreparedReport& m_out;
    QString m_today;
    QHash<const TextBox*, QStringList> m_printed;
    // Margins in report units; m_areaHeight is the sheet height less the top and bottom margins,
    // and m_y the height used on the current sheet.
    double m_left = 0;
    double m_top = 0;
    double m_areaHeight = 0;
    double m_y = 0;
};

} // namespace

ReportObject::ReportObject(ObjectKind kind, const QString& name, const QRectF& geometry)
    : m_kind(kind)
    , m_name(name)
    , m_geometry(geometry)
{
}

TextBox::TextBox(const QString& name, const QRectF& geometry, const QString& text, const TextStyle& style)
    : ReportObject(ObjectKind::Text, name, geometry)
    , style(style)
{
    SetText(text);
}

void TextBox::SetText(const QString& text)
{
    // CRLF, LF and CR all end a line; CRLF is tried first so that it counts as one break. An empty
    // text gives one empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.split(breaks);
}

LineObject::LineObject(const QString& name, const QPointF& from, const QPointF& to)
    : ReportObject(ObjectKind::Line, name, QRectF(from, to))
{
    // A line takes its colour from frame; it is black unless changed.
    frame = Qt::black;
}

TextBox* Container::addText(const QString& name, const QRectF& geometry, const QString& text, const TextStyle& style)
{
    // The container keeps ownership; the returned pointer stays valid while the container lives,
    // because growing the vector moves only the unique_ptrs.
    m_objects.push_back(std::make_unique<TextBox>(name, geometry, text, style));
    return static_cast<TextBox*>(m_objects.back().get());
}

Shape* Container::addRect(const QString& name, const QRectF& geometry, const QColor& fill, const QColor& frame)
{
    auto shape = std::make_unique<Shape>(name, geometry);
    shape->fill = fill;
    shape->frame = frame;
    m_objects.push_back(std::move(shape));
    return static_cast<Shape*>(m_objects.back().get());
}

LineObject* Container::addLine(const QString& name, const QPointF& from, const QPointF& to)
{
    m_objects.push_back(std::make_unique<LineObject>(name, from, to));
    return static_cast<LineObject*>(m_objects.back().get());
}

Picture* Container::addPicture(const QString& name, const QRectF& geometry, const QString& resource)
{
    m_objects.push_back(std::make_unique<Picture>(name, geometry, resource));
    return static_cast<Picture*>(m_objects.back().get());
}

ReportObject* Container::find(const QString& name) const
{
    for (const auto& obj : m_objects)
        if (obj->name() == name)
            return obj.get();
    return nullptr;
}

Band::Band(const QString& name, BandKind bandKind, double height)
    : Container(ObjectKind::Band, name, QRectF(0, 0, 0, height))
    , m_bandKind(bandKind)
{
}

Page::Page(const QString& name, const QSizeF& paperMm, QPageLayout::Orientation orientation, const QMarginsF& marginsMm,
    bool printable)
    : Container(ObjectKind::Page, name, QRectF())
    , m_paperMm(paperMm)
    , m_orientation(orientation)
    , m_marginsMm(marginsMm)
    , m_printable(printable)
{
}

Band* Page::addBand(const QString& name, BandKind kind, double height)
{
    m_bands.push_back(std::make_unique<Band>(name, kind, height));
    return m_bands.back().get();
}

Report::Report(const QString& name)
    : m_name(name)
{
}

Page* Report::addPage(const QString& name, const QSizeF& paperMm, QPageLayout::Orientation orientation,
    const QMarginsF& marginsMm, bool printable)
{
    m_pages.push_back(std::make_unique<Page>(name, paperMm, orientation, marginsMm, printable));
    return m_pages.back().get();
}

Page* Report::Pages(int index) const
{
    // Out of range, including negative indices, gives null.
    if (index < 0 || index >= int(m_pages.size()))
        return nullptr;
    return m_pages[size_t(index)].get();
}

ReportObject* Report::FindObject(const QString& name) const
{
    // Search order: a page's name, its own objects, then each band's name and objects. The first
    // match wins, so a name on an earlier page hides the same name later.
    for (const auto& page : m_pages) {
        if (page->name() == name)
            return page.get();
        if (ReportObject* obj = page->find(name))
            return obj;
        for (const auto& band : page->bands()) {
            if (band->name() == name)
                return band.get();
            if (ReportObject* obj = band->find(name))
                return obj;
        }
    }
    return nullptr;
}

bool Report::PrepareReport(bool clearPrevious)
{
    // With false, the newly laid out pages are appended after those already prepared.
    if (clearPrevious)
        m_prepared.pages.clear();
    m_prepared.title = m_name;
    for (const auto& page : m_pages) {
        // Pages marked not printable, such as the designs' Data pages, give no sheets.
        if (page->printable())
            Layout(*page, m_prepared).run();
    }
    return true;
}

bool Report::Print(PrintTarget& target, QWidget* parent)
{
    // Prepares only when nothing is prepared, so pages from an earlier PrepareReport are printed
    // as they are.
    if (m_prepared.pages.isEmpty())
        PrepareReport(true);
    return target.stampa(parent, m_prepared);
}

} // namespace report
