#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

// The report engine: a design made of named objects (pages, bands, text boxes, rectangles, lines,
// pictures), laid out into prepared pages. The windows set texts and heights of named objects,
// call PrepareReport and then Print.
namespace report {

class Report;

enum class ObjectKind { Page, Band, Text, Rect, Line, Picture };

// What every object of a design has: a name, a place in report units within its page's printable
// area or its band, and an optional fill and frame.
class ReportObject
{
public:
    ReportObject(ObjectKind kind, const QString& name, const QRectF& geometry);
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;

    ObjectKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    const QRectF& geometry() const { return m_geometry; }
    void SetHeight(double height) { m_geometry.setHeight(height); }
    double height() const { return m_geometry.height(); }

    QColor fill; // invalid: not filled
    QColor frame; // invalid: no frame
    double frameWidth = 1;

private:
    ObjectKind m_kind;
    QString m_name;
    QRectF m_geometry;
};

// A text box: one or more lines in one style. No wrapping: a line longer than the box is cut at
// its edge when printed. With expressions on, "[DATE]" prints as today's date.
class TextBox : public ReportObject
{
public:
    TextBox(const QString& name, const QRectF& geometry, const QString& text, const TextStyle& style);

    // Replaces the text; line breaks (CR LF, LF or CR) start new lines.
    void SetText(const QString& text);
    QString Text() const { return m_lines.join(QStringLiteral("\r\n")); }
    void ClearLines() { m_lines.clear(); }
    void AddLine(const QString& line) { m_lines.append(line); }
    qsizetype LineCount() const { return m_lines.size(); }
    const QStringList& Lines() const { return m_lines; }

    TextStyle style;
    bool expressions = false;

private:
    QStringList m_lines;
};

class Shape : public ReportObject
{
public:
    Shape(const QString& name, const QRectF& geometry)
        : ReportObject(ObjectKind::Rect, name, geometry)
    {
    }
};

// A straight line from the top-left to the bottom-right corner of its geometry; horizontal and
// vertical lines have a height or width of 0.
class LineObject : public ReportObject
{
public:
    LineObject(const QString& name, const QPointF& from, const QPointF& to);
};

// An SVG resource drawn centred in its area, keeping its aspect.
class Picture : public ReportObject
{
public:
    Picture(const QString& name, const QRectF& geometry, const QString& resource)
        : ReportObject(ObjectKind::Picture, name, geometry)
        , resource(resource)
    {
    }
    QString resource;
    // A picture made at print time (SVG, or an image such as PNG): when set, drawn instead of the
    // resource.
    QByteArray dati;
};

// Pages and bands hold objects; the order of adding is the order of drawing.
class Container : public ReportObject
{
public:
    using ReportObject::ReportObject;

    TextBox* addText(const QString& name, const QRectF& geometry, const QString& text, const TextStyle& style);
    Shape* addRect(const QString& name, const QRectF& geometry, const QColor& fill, const QColor& frame);
    LineObject* addLine(const QString& name, const QPointF& from, const QPointF& to);
    Picture* addPicture(const QString& name, const QRectF& geometry, const QString& resource);

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return m_objects; }
    ReportObject* find(const QString& name) const;

private:
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

enum class BandKind {
    ReportTitle, // once, at the top of the first sheet
    MasterData, // once (one row, no data source); may split over sheets when allowed
    DataFooter, // once, right after the master data
};

class Band : public Container
{
public:
    Band(const QString& name, BandKind bandKind, double height);
    BandKind bandKind() const { return m_bandKind; }
    bool allowSplit = false;

private:
    BandKind m_bandKind;
};

class Page : public Container
{
public:
    // Paper width and height in mm as for portrait; margins in mm.
    Page(const QString& name, const QSizeF& paperMm, QPageLayout::Orientation orientation, const QMarginsF& marginsMm,
        bool printable);

    void SetOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    const QSizeF& paperMm() const { return m_paperMm; }
    const QMarginsF& marginsMm() const { return m_marginsMm; }
    bool printable() const { return m_printable; }

    Band* addBand(const QString& name, BandKind kind, double height);
    const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }

private:
    QSizeF m_paperMm;
    QPageLayout::Orientation m_orientation;
    QMarginsF m_marginsMm;
    bool m_printable;
    std::vector<std::unique_ptr<Band>> m_bands;
};

// Where prepared pages go to be printed: the print seam of the window layer implements it.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    // Shows the print dialog and prints; false when nothing was printed.
    virtual bool stampa(QWidget* parent, const PreparedReport& report) = 0;
};

class Report
{
public:
    explicit Report(const QString& name);
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }

    Page* addPage(const QString& name, const QSizeF& paperMm, QPageLayout::Orientation orientation,
        const QMarginsF& marginsMm, bool printable = true);
    // Index 0 is the data page, which prints nothing; index 1 the first printable page.
    Page* Pages(int index) const;
    int PagesCount() const { return int(m_pages.size()); }

    // Any page, band or object by name, or nullptr.
    ReportObject* FindObject(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return dynamic_cast<T*>(FindObject(name)); }

    // Lays the pages out from the current values. With clearPrevious the earlier prepared pages
    // are discarded, otherwise the new ones follow them.
    bool PrepareReport(bool clearPrevious = true);
    const PreparedReport& Prepared() const { return m_prepared; }

    // Hands the prepared pages to the print target (preparing first if nothing is prepared).
    bool Print(PrintTarget& target, QWidget* parent = nullptr);

private:
    QString m_name;
    std::vector<std::unique_ptr<Page>> m_pages;
    PreparedReport m_prepared;
};

} // namespace report
