#include "report/Painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <memory>

namespace report {

namespace {

QRectF scaled(const QRectF& r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

QPen framePen(const QColor& color, double width, double k)
{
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

void paintText(QPainter& painter, const PreparedItem& item, double k)
{
    const QRectF box = scaled(item.box, k);
    if (item.fill.isValid())
        painter.fillRect(box, item.fill);
    if (item.count > 0) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(fontFor(item.style));
        painter.setPen(item.style.color);
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (qsizetype i = 0; i < item.count; ++i) {
            const QString line = item.line(i);
            if (line.isEmpty())
                continue;
            const QRectF slot = scaled(item.lineSlot(i), k);
            // A line that does not fit starts at the left edge and is cut at the right one.
            const bool fits = metrics.horizontalAdvance(line) <= slot.width();
            const Qt::Alignment h = fits ? item.style.hAlign : Qt::AlignLeft;
            painter.drawText(slot, int(h | Qt::AlignVCenter | Qt::TextSingleLine),
                             fits ? line : visibleText(metrics, line, slot.width()));
        }
        painter.restore();
    }
    paintFrame(painter, item, box, k);
}

class PictureCache
{
public:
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
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
}

// A picture made at print time: SVG data, or an image the toolkit can read (PNG, JPEG).
void paintPictureData(QPainter& painter, const QByteArray& data, const QRectF& box)
{
    painter.save();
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
    if (!item.pictureData.isEmpty()) {
        paintPictureData(painter, item.pictureData, box);
    } else if (QSvgRenderer* svg = pictures.get(item.picture)) {
        QSizeF size = svg->defaultSize();
        size.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                            size.height());
        painter.save();
        svg->render(&painter, target);
        painter.restore();
    }
    paintFrame(painter, item, box, k);
}

// A printer may refuse margins below its own; paper and orientation are what matter.
void applyLayout(QPagedPaintDevice* device, const QPageLayout& layout)
{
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
                painter.drawLine(item.box.topLeft() * k, item.box.bottomRight() * k);
            }
            break;
        case PreparedItem::Kind::Picture:
            paintPicture(painter, item, k, pictures);
            break;
        }
    }
}

} // namespace

QFont fontFor(const TextStyle& style)
{
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setStyleHint(style.family.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter
                                                                                           : QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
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
    PictureCache pictures;
    paintItems(painter, page, scale, pictures);
}

bool paintReport(QPagedPaintDevice* device, const PreparedReport& report, const QList<int>& order)
{
    QList<int> pages = order;
    if (pages.isEmpty())
        for (int i = 0; i < report.pages.size(); ++i)
            pages.append(i);
    if (pages.isEmpty())
        return false;

    QPageLayout layout = pageLayoutFor(report.pages.at(pages.first()));
    applyLayout(device, layout);
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const double k = device->logicalDpiX() / 96.0;
    PictureCache pictures;
    for (qsizetype n = 0; n < pages.size(); ++n) {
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
    return painter.end();
}

QList<int> printOrder(int pageCount, int from, int to, int copies, bool collate)
{
    if (from <= 0 && to <= 0) {
        from = 1;
        to = pageCount;
    }
    from = std::max(1, from);
    to = std::min(pageCount, to <= 0 ? pageCount : to);
    copies = std::max(1, copies);
    QList<int> order;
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

bool writePdf(const PreparedReport& report, QIODevice* out)
{
    if (!out || report.pages.isEmpty())
        return false;
    // The document is built whole in memory first, so a device that fails midway is noticed.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Pesalibro"));
        if (!paintReport(&writer, report))
            return false;
    }
    if (!out->isOpen() && !out->open(QIODevice::WriteOnly))
        return false;
    qsizetype written = 0;
    while (written < pdf.size()) {
        const qint64 n = out->write(pdf.constData() + written, pdf.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace report
