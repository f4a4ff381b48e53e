/*
 * Paints prepared report pages with QPainter. paintReport walks a list of page indexes on a paged
 * device and changes the layout only where a page's paper differs, while paintItems sends each
 * item to the painter for its kind. Item geometry is multiplied by k, the logical DPI over 96.
 * writePdf routes output through DispositivoSorvegliato, so a refused write fails the result.
 */
#include "report/Painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>

namespace report {

namespace {

// At k = 3, the box (10, 20, 30, 40) becomes (30, 60, 90, 120).
QRectF scaled(const QRectF& r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

QPen framePen(const QColor& color, double width, double k)
{
    // The pen never goes below 0.5 device units: width 0.2 at k = 1 gives 0.5.
    QPen pen(color, std::max(0.5, width * k));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void paintFrame(QPainter& painter, const PreparedItem& item, const QRectF& box, double k)
{
    if (!item.frame.isValid())
        return;
    painter.setPen(framePen(item.frame, item.frameWidth, k));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
}

// Whether a line surely fits a width without measuring it: its characters are Latin-1, which the
// report fonts draw themselves, and none is wider than the font's widest glyph.
bool entraDiCerto(const QString& line, double widest, double width)
{
    // Counts UTF-16 units: 20 units at a widest glyph of 7.5 need 150, so a slot 140 wide sends
    // the line to be measured.
    if (double(line.size()) * widest > width)
        return false;
    // A character above Latin-1 may come from a fallback font, whose glyphs this font's maxWidth
    // does not bound.
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

void paintText(QPainter& painter, const PreparedItem& item, double k)
{
    const QRectF box = scaled(item.box, k);
    if (item.fill.isValid())
        painter.fillRect(box, item.fill);
    if (item.count > 0) {
        painter.save();
        // The clip is intersected with any clip already set and undone by restore, so no glyph
        // reaches past the box.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(fontFor(item.style));
        painter.setPen(item.style.color);
        const QFontMetricsF metrics(painter.font(), painter.device());
        const double widest = metrics.maxWidth();
        const double lineHeight = metrics.ascent() + metrics.descent();
        const Qt::Alignment align = item.style.hAlign;
        for (qsizetype i = 0; i < item.count; ++i) {
            const QString line = item.line(i);
            // An empty line draws nothing but still keeps its slot, since slots are looked up by
            // index.
            if (line.isEmpty())
                continue;
            const QRectF slot = scaled(item.lineSlot(i), k);
            // Long lists are mostly short left-aligned lines: those are drawn without measuring.
            double advance = 0;
            bool fits = align == Qt::AlignLeft && entraDiCerto(line, widest, slot.width());
            if (!fits) {
                advance = metrics.horizontalAdvance(line);
                fits = advance <= slot.width();
            }
            // A line that does not fit starts at the left edge and is cut at the right one.
            double x = slot.left();
            // In a slot of width 100 with a text advance of 60, a centred line starts 20 in and a
            // right-aligned one 40 in.
            if (fits && (align & Qt::AlignHCenter))
                x += (slot.width() - advance) / 2;
            else if (fits && (align & Qt::AlignRight))
                x += slot.width() - advance;
            // One line centred in its slot, as the toolkit centres a single line in a rectangle.
            const double baseline = slot.top() + (slot.height() - lineHeight) / 2 + metrics.ascent();
            // With slot top 10, height 20, ascent 11 and descent 3, the baseline falls at 10 + 3 +
            // 11 = 24.
            painter.drawText(QPointF(x, baseline), fits ? line : visibleText(metrics, line, slot.width()));
        }
        painter.restore();
    }
    paintFrame(painter, item, box, k);
}

class PictureCache
{
public:
    // An invalid renderer is kept too, so a bad resource is parsed once and answers nullptr on
    // every later call.
    QSvgRenderer* get(const QString& resource)
    {
        auto it = m_renderers.find(resource);
        if (it == m_renderers.end())
            it = m_renderers.insert(resource, std::make_shared<QSvgRenderer>(resource));
        return it.value()->isValid() ? it.value().get() : nullptr;
    }

private:
    QHash<QString, std::shared_ptr<QSvgRenderer>> m_renderers;
};

QRectF centred(QSizeF size, const QRectF& box)
{
    // A 200 by 100 picture in a 100 by 100 box at the origin becomes 100 by 50 at (0, 25).
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(
        box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
}

// A picture made at print time: SVG data, or an image the toolkit can read (PNG, JPEG).
void paintPictureData(QPainter& painter, const QByteArray& data, const QRectF& box)
{
    painter.save();
    // Only the first kilobyte is searched for "<svg"; any other data goes to the image decoders.
    if (data.left(1024).contains("<svg")) {
        QSvgRenderer svg(data);
        if (svg.isValid())
            svg.render(&painter, centred(svg.defaultSize(), box));
    } else {
        const QImage image = QImage::fromData(data);
        if (!image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(centred(image.size(), box), image);
        }
    }
    painter.restore();
}

void paintPicture(QPainter& painter, const PreparedItem& item, double k, PictureCache& pictures)
{
    const QRectF box = scaled(item.box, k);
    if (item.fill.isValid())
        painter.fillRect(box, item.fill);
    // Data made at print time takes precedence over a named resource.
    if (!item.pictureData.isEmpty()) {
        paintPictureData(painter, item.pictureData, box);
    } else if (QSvgRenderer* svg = pictures.get(item.picture)) {
        QSizeF size = svg->defaultSize();
        size.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF target(
            box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
        painter.save();
        svg->render(&painter, target);
        painter.restore();
    }
    paintFrame(painter, item, box, k);
}

// A printer may refuse margins below its own; paper and orientation are what matter.
void applyLayout(QPagedPaintDevice* device, const QPageLayout& layout)
{
    // When the device refuses the whole layout, its own margins stay and only the paper and
    // orientation are set.
    if (device->setPageLayout(layout))
        return;
    device->setPageSize(layout.pageSize());
    device->setPageOrientation(layout.orientation());
}

void paintItems(QPainter& painter, const PreparedPage& page, double k, PictureCache& pictures)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem& item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            paintText(painter, item, k);
            break;
        case PreparedItem::Kind::Rect: {
            const QRectF box = scaled(item.box, k);
            if (item.fill.isValid())
                painter.fillRect(box, item.fill);
            paintFrame(painter, item, box, k);
            break;
        }
        case PreparedItem::Kind::Line:
            if (item.frame.isValid()) {
                painter.setPen(framePen(item.frame, item.frameWidth, k));
                // The box holds the two end points, so the line runs from its top-left corner to
                // its bottom-right one.
                painter.drawLine(item.box.topLeft() * k, item.box.bottomRight() * k);
            }
            break;
        case PreparedItem::Kind::Picture:
            paintPicture(painter, item, k, pictures);
            break;
        }
    }
}

// Hands every write on to the real device and remembers a refusal: the PDF engine does not look
// at what its writes return, so a full disk would otherwise pass for a written document. After
// the first refusal nothing more goes out.
class DispositivoSorvegliato : public QIODevice
{
public:
    explicit DispositivoSorvegliato(QIODevice* out)
        : m_out(out)
    {
        open(QIODevice::WriteOnly);
    }
    bool fallito() const { return m_fallito; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        qint64 done = 0;
        // Repeats partial writes until all len bytes are out; a write that returns 0 or -1 stops
        // writing for good.
        while (!m_fallito && done < len) {
            const qint64 n = m_out->write(data + done, len - done);
            if (n <= 0)
                m_fallito = true;
            else
                done += n;
        }
        // After a refusal, every later call returns -1 without touching m_out.
        return m_fallito ? -1 : len;
    }

private:
    QIODevice* m_out;
    bool m_fallito = false;
};

} // namespace

QFont fontFor(const TextStyle& style)
{
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    // Family names containing Courier fall back to a fixed-pitch font; all others fall back to a
    // sans-serif one.
    font.setStyleHint(
        style.family.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter : QFont::SansSerif);
    // With no hinting and no kerning, a text's width is the sum of its glyphs' unhinted advances.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // Letters stay letters: no "fi" or "ff" ligatures, so the text of a PDF reads, searches and
    // copies as it was written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QString visibleText(const QFontMetricsF& metrics, const QString& text, double width)
{
    if (width <= 0)
        return QString();
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest prefix that ends before the edge; the character after it starts inside.
    qsizetype lo = 0;
    qsizetype hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) < width)
            lo = mid;
        else
            hi = mid - 1;
    }
    qsizetype n = std::min(text.size(), lo + 1);
    // The low surrogate is taken too, so a pair is never split.
    if (n < text.size() && text.at(n - 1).isHighSurrogate())
        ++n;
    return text.left(n);
}

QPageLayout pageLayoutFor(const PreparedPage& page)
{
    return QPageLayout(QPageSize(page.paperMm, QPageSize::Millimeter), page.orientation, QMarginsF(0, 0, 0, 0),
        QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const PreparedPage& page, double scale)
{
    // Each call makes a fresh cache, so pictures are parsed again for every page painted this way.
    PictureCache pictures;
    paintItems(painter, page, scale, pictures);
}

bool paintReport(
    QPagedPaintDevice* device, const PreparedReport& report, const QList<int>& order, const Avanzamento& avanzamento)
{
    // An empty order means every page once, from first to last.
    QList<int> pages = order;
    if (pages.isEmpty())
        for (int i = 0; i < report.pages.size(); ++i)
            pages.append(i);
    if (pages.isEmpty())
        return false;

    // The layout is set before begin, which starts the first page; for later pages, a change is
    // applied before newPage starts them.
    QPageLayout layout = pageLayoutFor(report.pages.at(pages.first()));
    applyLayout(device, layout);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const double k = device->logicalDpiX() / 96.0;
    const int total = int(pages.size());
    PictureCache pictures;
    for (int n = 0; n < total; ++n) {
        // A false answer from avanzamento cancels: the painter is ended and the result is false.
        if (avanzamento && !avanzamento(n, total)) {
            painter.end();
            return false;
        }
        const PreparedPage& page = report.pages.at(pages.at(n));
        if (n > 0) {
            const QPageLayout next = pageLayoutFor(page);
            if (!next.isEquivalentTo(layout)) {
                applyLayout(device, next);
                layout = next;
            }
            if (!device->newPage()) {
                painter.end();
                return false;
            }
        }
        paintItems(painter, page, k, pictures);
    }
    if (avanzamento)
        avanzamento(total, total);
    return painter.end();
}

QList<int> printOrder(int pageCount, int from, int to, int copies, bool collate)
{
    if (from <= 0 && to <= 0) {
        from = 1;
        to = pageCount;
    }
    from = std::max(1, from);
    // A to of 0 or less means the last page, and bounds past the document are clamped; when from
    // ends above to, the list is empty.
    to = std::min(pageCount, to <= 0 ? pageCount : to);
    copies = std::max(1, copies);
    QList<int> order;
    // Three pages, from 2 to 3, two copies: collated gives indexes 1, 2, 1, 2 and uncollated gives
    // 1, 1, 2, 2 (zero-based).
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                order.append(p - 1);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                order.append(p - 1);
    }
    return order;
}

bool writePdf(const PreparedReport& report, QIODevice* out, const QList<int>& order, const Avanzamento& avanzamento)
{
    // A null device, or a report with no pages, writes nothing.
    if (!out || report.pages.isEmpty())
        return false;
    if (!out->isOpen() && !out->open(QIODevice::WriteOnly))
        return false;
    DispositivoSorvegliato watched(out);
    bool painted = false;
    {
        // The writer lives in its own block, so it is destroyed before the watcher's flag is read.
        QPdfWriter writer(&watched);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Pesalibro"));
        painted = paintReport(&writer, report, order, avanzamento);
    }
    return painted && !watched.fallito();
}

} // namespace report
