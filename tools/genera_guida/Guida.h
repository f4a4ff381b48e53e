#pragma once

#include "report/Report.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The help document "Guida.pdf": a cover with the contents, then one chapter per help text of the
// program, with screenshots of the windows where they help. Laid out here, in A4 pages of the
// report engine, and written by its PDF output.
namespace guidapdf {

// A screenshot that follows the first paragraph containing a given text.
struct Figura
{
    QString file; // a PNG picture
    QString didascalia; // the caption under it
    QString dopo; // a text of the paragraph it follows
};

struct Capitolo
{
    QString titolo;
    QStringList paragrafi;
    QList<Figura> figure;
};

// The chapters of the guide, from the help texts of the help window. The start-screen help holds
// the diary-management help whole: the first chapter keeps only what is its own. Screenshots are
// looked for in cartellaImmagini.
QList<Capitolo> capitoli(const QString& cartellaImmagini);

// Width of a text in report units (1/96 inch) as the PDF output draws it in that font.
double larghezza(const QFont& font, const QString& text);

// A paragraph broken into lines no wider than width (report units): at spaces, and inside a word
// only when the word alone is wider than a line. Runs of spaces between words become one.
QStringList avvolgi(const QString& paragrafo, const QFont& font, double width);

// Where a figure of the given pixel size is drawn: as wide as the text column at most, as tall as
// maxHeight at most, never enlarged beyond three quarters of a unit per pixel, keeping its aspect.
QSizeF misuraFigura(const QSize& pixels, double columnWidth, double maxHeight);

// The whole guide as a report design, one design page per printed page.
std::unique_ptr<report::Report> creaGuida(const QList<Capitolo>& capitoli);

// Lays the guide out and writes it to a PDF file; false, with a reason, when it cannot.
bool scriviGuida(const QString& cartellaImmagini, const QString& pdf, QString* errore);

} // namespace guidapdf
