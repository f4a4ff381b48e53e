#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Prepared pages as plain data: what PrepareReport lays out and what the painter draws.
// Every position and size is in report units (1/96 inch), measured from the top-left corner of
// the sheet of paper.
namespace report {

// 1 mm in report units; 37.7953 units make 1 cm.
inline constexpr double kUnitaPerMm = 96.0 / 25.4;

struct TextStyle
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment hAlign = Qt::AlignLeft; // AlignLeft, AlignHCenter or AlignRight
    bool vCenter = false; // the block of lines centred in the box, else at its top
    double linePitch = 0; // distance between lines; 0 takes the font's own

    // The pitch actually used: the given one, or 1.2 times the font's em size.
    double pitch() const { return linePitch > 0 ? linePitch : pointSize * 96.0 / 72.0 * 1.2; }
    bool operator==(const TextStyle&) const = default;
};

struct PreparedItem
{
    enum class Kind { Text, Rect, Line, Picture };

    Kind kind = Kind::Rect;
    QString name; // the design object it comes from
    QRectF box; // for a line: start at topLeft, end at bottomRight
    QColor fill; // invalid: not filled
    QColor frame; // invalid: no frame (a line's colour otherwise)
    double frameWidth = 1;

    // Text: a range of a shared list of lines. A tall text box split over pages gives one item
    // per page, each referring to its own range of the same list, so no line is copied.
    TextStyle style;
    QStringList lines;
    qsizetype first = 0;
    qsizetype count = 0;
    double firstLineTop = 0; // top of the first line's slot; line i lies one pitch lower per i

    // Picture: the path of an SVG resource, drawn centred in the box keeping its aspect, or the
    // picture itself (SVG or PNG data), which takes the resource's place when set.
    QString picture;
    QByteArray pictureData;

    QString line(qsizetype i) const { return lines.at(first + i); }
    QStringList text() const { return lines.mid(first, count); }
    QRectF lineSlot(qsizetype i) const
    {
        return QRectF(box.left(), firstLineTop + double(i) * style.pitch(), box.width(), style.pitch());
    }
};

struct PreparedPage
{
    QSizeF paperMm; // portrait width and height of the paper
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<PreparedItem> items;

    // The sheet as it lies in its orientation, in report units.
    QSizeF size() const
    {
        const QSizeF mm = orientation == QPageLayout::Landscape ? paperMm.transposed() : paperMm;
        return mm * kUnitaPerMm;
    }
    const PreparedItem* find(const QString& name) const
    {
        for (const PreparedItem& item : items)
            if (item.name == name)
                return &item;
        return nullptr;
    }
};

struct PreparedReport
{
    QString title; // the print job's document title: the design's name
    QList<PreparedPage> pages;
};

} // namespace report
