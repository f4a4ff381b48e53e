/*
 * Builds the user guide as a PDF. capitoli gathers the help texts and their screenshots into
 * chapters. creaGuida lays them out with Impaginatore: a cover with an index, then chapter pages
 * with a running head and foot, paragraphs wrapped to the column, and figures that wait for the
 * next page when they do not fit. Index entries and page feet are left empty as they are created
 * and filled once their page numbers are known. Text widths are measured with the same QPdfWriter
 * metrics the output uses. scriviGuida checks every picture before laying anything out, then
 * writes through QSaveFile.
 */
#include "genera_guida/Guida.h"

#include "report/Painter.h"
#include "ui/guida/TestiGuida.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace guidapdf {

namespace {

using report::kUnitaPerMm;
using report::TextStyle;

#ifndef PESALIBRO_VERSIONE
// Version text shown on the cover when the build does not define one.
#define PESALIBRO_VERSIONE "1.0"
#endif

// A4 portrait; every position below is within the printable area, in report units.
const QSizeF kA4(210, 297);
const QMarginsF kMargini(20, 15, 20, 15);
// The printable column is 210 - 20 - 20 = 170 mm wide and 297 - 15 - 15 = 267 mm high, converted
// to report units.
const double kLarghezza = (kA4.width() - kMargini.left() - kMargini.right()) * kUnitaPerMm;
const double kAltezza = (kA4.height() - kMargini.top() - kMargini.bottom()) * kUnitaPerMm;

// The running head and foot of the chapter pages, and the room for text between them.
constexpr double kRigaTesta = 20;
// The body runs from 40 units down, below the head rule at 20. It ends 12 units above the foot
// rule, which sits 26 units above the bottom of the printable area.
const double kRigaPiede = kAltezza - 26;
constexpr double kCorpoInizio = 40;
const double kCorpoFine = kRigaPiede - 12;

const QColor kCremisi(0xDC, 0x14, 0x3C);
const QColor kBluAcciaio(0x46, 0x82, 0xB4);
const QColor kAzzurro(0xBF, 0xD8, 0xEF);
const QColor kGrano(0xF5, 0xDE, 0xB3);
const QColor kGrigio(0x60, 0x60, 0x60);
const QColor kGrigioChiaro(0xB0, 0xB0, 0xB0);

TextStyle stile(const QString& family, double points, bool bold, const QColor& color,
    Qt::Alignment align = Qt::AlignLeft, double pitchFactor = 1.2)
{
    TextStyle s;
    s.family = family;
    s.pointSize = points;
    s.bold = bold;
    s.color = color;
    s.hAlign = align;
    // Points become 96-dpi units (×96/72) and are then opened by the factor. The body text at 10.5
    // pt gives 14 units per line, and 21 with its factor of 1.5.
    s.linePitch = points * 96.0 / 72.0 * pitchFactor;
    return s;
}

// The paragraphs in the help window's own font family, a little more open for reading on paper.
const TextStyle kCorpo = stile(QStringLiteral("Verdana"), 10.5, false, Qt::black, Qt::AlignLeft, 1.5);
const TextStyle kTitoloCapitolo = stile(QStringLiteral("Arial"), 22, true, kCremisi);
const TextStyle kNumeroCapitolo = stile(QStringLiteral("Arial"), 11, true, kBluAcciaio);
const TextStyle kDidascalia = stile(QStringLiteral("Arial"), 9, false, kGrigio, Qt::AlignHCenter);
const TextStyle kTesta = stile(QStringLiteral("Arial"), 8, false, kGrigio, Qt::AlignRight);
const TextStyle kPiede = stile(QStringLiteral("Arial"), 8, false, kGrigio, Qt::AlignHCenter);

const QString kTitoloGuida = QStringLiteral("Guida all'utilizzo del software");

// One measuring device for the whole run: the PDF writer's own metrics, so that a wrapped line
// is exactly as wide on paper as it was measured.
struct Misuratore
{
    // bytes is declared before buffer, so it exists when the buffer is built on its address. The
    // buffer is opened before the writer is created over it.
    Misuratore()
        : buffer(&bytes)
    {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
    }
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
};

Misuratore& misuratore()
{
    // Built on first use and kept for the whole run, so every measurement uses the same writer.
    static Misuratore m;
    return m;
}

// Lays the chapters out page after page into the design.
class Impaginatore
{
public:
    explicit Impaginatore(report::Report& guida)
        : m_guida(guida)
    {
    }

    // The cover is a page with no head or foot, so it adds nothing to m_piedi. Each index entry
    // gets an empty page-number box, kept in m_numeriIndice for capitolo to fill.
    void copertina(const QList<Capitolo>& capitoli)
    {
        report::Page* p = nuovaPaginaVuota();
        p->addRect(QStringLiteral("shpCopertina"), QRectF(0, 0, kLarghezza, 300), kAzzurro, QColor());
        p->addPicture(QStringLiteral("imgIcona"), QRectF(kLarghezza / 2 - 80, 36, 160, 160),
            QStringLiteral(":/app/pesalibro.svg"));
        testo(p, QStringLiteral("txtProdotto"), QRectF(0, 208, kLarghezza, 60), QStringLiteral("Pesalibro"),
            stile(QStringLiteral("Arial"), 36, true, kCremisi, Qt::AlignHCenter));
        testo(p, QStringLiteral("txtTitoloGuida"), QRectF(0, 330, kLarghezza, 34), kTitoloGuida,
            stile(QStringLiteral("Arial"), 20, true, kBluAcciaio, Qt::AlignHCenter));
        testo(p, QStringLiteral("txtSottotitolo"), QRectF(0, 372, kLarghezza, 24),
            QStringLiteral("Il diario alimentare per chi segue una dieta"),
            stile(QStringLiteral("Verdana"), 12, false, kGrigio, Qt::AlignHCenter));
        double y = 470;
        testo(p, QStringLiteral("txtIndice"), QRectF(0, y, kLarghezza, 28), QStringLiteral("Indice"),
            stile(QStringLiteral("Arial"), 16, true, kCremisi));
        y += 32;
        p->addLine(QStringLiteral("linIndice"), QPointF(0, y), QPointF(kLarghezza, y))->frame = kGrano;
        y += 12;
        const TextStyle voce = stile(QStringLiteral("Verdana"), 12, false, Qt::black);
        const TextStyle pagina = stile(QStringLiteral("Verdana"), 12, false, Qt::black, Qt::AlignRight);
        for (int i = 0; i < capitoli.size(); ++i) {
            const QString n = QString::number(i + 1);
            testo(p, QStringLiteral("txtVoce") + n, QRectF(0, y, kLarghezza - 60, voce.pitch()),
                n + QStringLiteral(".  ") + capitoli.at(i).titolo, voce);
            m_numeriIndice.append(testo(p, QStringLiteral("txtPaginaVoce") + n,
                QRectF(kLarghezza - 60, y, 60, voce.pitch()), QString(), pagina));
            auto* riga = p->addLine(QStringLiteral("linVoce") + n, QPointF(0, y + voce.pitch() + 3),
                QPointF(kLarghezza, y + voce.pitch() + 3));
            riga->frame = kGrigioChiaro;
            riga->frameWidth = 0.5;
            // Each entry takes its line pitch plus 14 units; its rule lies 3 units below the text.
            y += voce.pitch() + 14;
        }
        // The version sits on the last 16 units of the printable area.
        testo(p, QStringLiteral("txtVersione"), QRectF(0, kAltezza - 16, kLarghezza, 16),
            QStringLiteral("Pesalibro ") + QStringLiteral(PESALIBRO_VERSIONE),
            stile(QStringLiteral("Arial"), 9, false, kGrigio, Qt::AlignHCenter));
    }

    // Must run after copertina, with numero counting from 1 within the chapters the cover listed.
    // The chapter's first page number goes into its index entry. m_pagine counts the cover, so the
    // first chapter reads 2.
    void capitolo(int numero, const Capitolo& c)
    {
        nuovaPagina();
        m_numeriIndice.value(numero - 1)->SetText(QString::number(m_pagine));
        testo(m_pagina, nome(QStringLiteral("txtNumeroCapitolo")), QRectF(0, m_y, kLarghezza, kNumeroCapitolo.pitch()),
            QStringLiteral("Capitolo %1").arg(numero), kNumeroCapitolo);
        m_y += kNumeroCapitolo.pitch() + 2;
        testo(m_pagina, nome(QStringLiteral("txtTitoloCapitolo")), QRectF(0, m_y, kLarghezza, kTitoloCapitolo.pitch()),
            c.titolo, kTitoloCapitolo);
        m_y += kTitoloCapitolo.pitch() + 6;
        auto* riga = m_pagina->addLine(nome(QStringLiteral("linCapitolo")), QPointF(0, m_y), QPointF(kLarghezza, m_y));
        riga->frame = kGrano;
        riga->frameWidth = 2;
        m_y += 20;

        // A copy, so each placed figure can be erased. A figure follows the first paragraph that
        // contains its dopo text, and it is placed only once.
        QList<Figura> figure = c.figure;
        for (const QString& paragrafo : c.paragrafi) {
            testoParagrafo(paragrafo);
            // The screenshots that belong to this paragraph follow it, in their order.
            for (auto it = figure.begin(); it != figure.end();) {
                if (paragrafo.contains(it->dopo)) {
                    figura(*it);
                    it = figure.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // A figure whose paragraph is gone still belongs to the chapter: it closes it.
        for (const Figura& f : figure)
            figura(f);
        // The figures still waiting end the chapter, each at the top of a page.
        while (!m_inAttesa.isEmpty())
            nuovaPagina();
    }

    // Numbers the chapter pages once their count is known.
    void chiudi()
    {
        // m_piedi holds one foot per chapter page in order, and page 1 is the cover. With the
        // cover and five chapter pages, m_pagine is 6 and the feet read "Pagina 2 di 6" to "Pagina
        // 6 di 6".
        for (int i = 0; i < m_piedi.size(); ++i)
            m_piedi.at(i)->SetText(QStringLiteral("Pagina %1 di %2").arg(i + 2).arg(m_pagine));
    }

private:
    // A counter shared by the whole run keeps every object name unique in the report, e.g.
    // txtTesta1, linTesta2.
    QString nome(const QString& radice) { return radice + QString::number(++m_oggetti); }

    static report::TextBox* testo(
        report::Page* p, const QString& nome, const QRectF& r, const QString& t, const TextStyle& s)
    {
        return p->addText(nome, r, t, s);
    }

    report::Page* nuovaPaginaVuota()
    {
        ++m_pagine;
        // Page names follow the running count, so the cover is pagGuida1.
        m_pagina = m_guida.addPage(QStringLiteral("pagGuida%1").arg(m_pagine), kA4, QPageLayout::Portrait, kMargini);
        return m_pagina;
    }

    // A chapter page: the guide's title at the head, the page number at the foot.
    void nuovaPagina()
    {
        nuovaPaginaVuota();
        testo(m_pagina, nome(QStringLiteral("txtTesta")), QRectF(0, 0, kLarghezza, kTesta.pitch()),
            QStringLiteral("Pesalibro \u2013 ") + kTitoloGuida, kTesta);
        m_pagina->addLine(nome(QStringLiteral("linTesta")), QPointF(0, kRigaTesta), QPointF(kLarghezza, kRigaTesta))
            ->frame
            = kGrigioChiaro;
        m_pagina->addLine(nome(QStringLiteral("linPiede")), QPointF(0, kRigaPiede), QPointF(kLarghezza, kRigaPiede))
            ->frame
            = kGrigioChiaro;
        m_piedi.append(testo(m_pagina, nome(QStringLiteral("txtPiede")),
            QRectF(0, kRigaPiede + 6, kLarghezza, kPiede.pitch()), QString(), kPiede));
        m_y = kCorpoInizio;
        // The figures that did not fit on the page before open this one.
        while (!m_inAttesa.isEmpty() && altezzaFigura(m_inAttesa.first()) <= spazio())
            disegnaFigura(m_inAttesa.takeFirst());
    }

    double spazio() const { return kCorpoFine - m_y; }

    void testoParagrafo(const QString& paragrafo)
    {
        // Lines are wrapped to the full column width, then laid out in blocks that fill each page.
        QStringList righe = avvolgi(paragrafo, report::fontFor(kCorpo), kLarghezza);
        const double passo = kCorpo.pitch();
        while (!righe.isEmpty()) {
            // The number of whole lines that fit. The 1e-6 keeps a space that is an exact multiple
            // of the pitch, such as 63 at pitch 21, from rounding down to 2 lines instead of 3.
            const auto entrano = qsizetype(std::floor(spazio() / passo + 1e-6));
            // No paragraph starts with a lone line at the foot of a page.
            if (entrano < std::min<qsizetype>(2, righe.size())) {
                nuovaPagina();
                continue;
            }
            qsizetype prese = std::min(entrano, righe.size());
            // Nor ends with a lone line at the head of the next one.
            if (righe.size() - prese == 1 && prese > 2)
                --prese;
            testo(m_pagina, nome(QStringLiteral("txtParagrafo")), QRectF(0, m_y, kLarghezza, double(prese) * passo),
                righe.mid(0, prese).join(QLatin1Char('\n')), kCorpo);
            m_y += double(prese) * passo;
            righe.remove(0, prese);
            if (!righe.isEmpty())
                nuovaPagina();
        }
        // Paragraphs are separated by 0.6 of a line.
        m_y += passo * 0.6;
    }

    // QImageReader reads only the image size from the file. Figures are limited to the column
    // width and 380 units of height.
    static QSizeF misura(const Figura& f) { return misuraFigura(QImageReader(f.file).size(), kLarghezza, 380); }
    // Total room needed: 6 units above, the picture, 6 below, and one caption line.
    static double altezzaFigura(const Figura& f) { return 6 + misura(f).height() + 6 + kDidascalia.pitch(); }

    // A figure stands where the text has come to when it fits there; otherwise it waits for the
    // top of the next page and the text goes on meanwhile, so no page ends in a large gap.
    void figura(const Figura& f)
    {
        // Once a figure is waiting, every later one queues behind it even if it would fit, so
        // figures keep their order.
        if (m_inAttesa.isEmpty() && altezzaFigura(f) <= spazio())
            disegnaFigura(f);
        else
            m_inAttesa.append(f);
    }

    void disegnaFigura(const Figura& f)
    {
        // The picture is centred in the column at the current height.
        const QSizeF dimensioni = misura(f);
        m_y += 6;
        auto* img = m_pagina->addPicture(nome(QStringLiteral("imgFigura")),
            QRectF((kLarghezza - dimensioni.width()) / 2, m_y, dimensioni.width(), dimensioni.height()), f.file);
        // The screenshot goes into the document as it is, read once here.
        QFile png(f.file);
        if (png.open(QIODevice::ReadOnly))
            img->dati = png.readAll();
        img->frame = kGrigioChiaro;
        img->frameWidth = 0.75;
        m_y += dimensioni.height() + 6;
        // Numbering runs across the whole guide, not per chapter.
        ++m_figure;
        testo(m_pagina, nome(QStringLiteral("txtDidascalia")), QRectF(0, m_y, kLarghezza, kDidascalia.pitch()),
            QStringLiteral("Figura %1. ").arg(m_figure) + f.didascalia, kDidascalia);
        // After the caption, one body line of space before the text resumes.
        m_y += kDidascalia.pitch() + kCorpo.pitch();
    }

    report::Report& m_guida;
    report::Page* m_pagina = nullptr;
    QList<report::TextBox*> m_numeriIndice;
    QList<report::TextBox*> m_piedi;
    QList<Figura> m_inAttesa;
    double m_y = 0;
    int m_pagine = 0;
    int m_figure = 0;
    int m_oggetti = 0;
};

QString immagine(const QString& cartella, const QString& file)
{
    return QDir(cartella).filePath(file);
}

// The paragraph and word breaks of a text: every run of blanks is one break.
QStringList parole(const QString& paragrafo)
{
    return paragrafo.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QList<Capitolo> capitoli(const QString& cartellaImmagini)
{
    const QString c = cartellaImmagini;
    QList<Capitolo> tutti;

    // The start-screen help is its own introduction and closing around the diary-management help.
    QStringList sguardo = guida::paragrafi(ui::Guida::Avvio);
    const QStringList diari = guida::paragrafi(ui::Guida::GestioneDiari);
    // Avvio paragraphs that also appear, with exactly the same text, in GestioneDiari are dropped,
    // so each paragraph is printed in one chapter only.
    sguardo.removeIf([&diari](const QString& p) { return diari.contains(p); });
    // Each figure gives its file, its caption, and the phrase whose first containing paragraph it
    // follows.
    tutti.append({ guida::titolo(ui::Guida::Avvio), sguardo,
        { { immagine(c, QStringLiteral("avvio.png")), QStringLiteral("La finestra iniziale di Pesalibro."),
              QStringLiteral("Pesalibro è un software") },
            { immagine(c, QStringLiteral("login.png")),
                QStringLiteral("La finestra di accesso, con il pulsante \"Cambia password\"."),
                QStringLiteral("password") } } });

    tutti.append({ guida::titolo(ui::Guida::GestioneDiari), diari,
        { { immagine(c, QStringLiteral("crea.png")), QStringLiteral("La finestra \"Creazione nuovo diario\"."),
              QStringLiteral("\"Crea nuovo diario\"") },
            { immagine(c, QStringLiteral("apri.png")),
                QStringLiteral("L'elenco dei diari creati, pronti per l'apertura."),
                QStringLiteral("\"Apri archivio\"") },
            { immagine(c, QStringLiteral("editor.png")),
                QStringLiteral("La finestra di lavoro con una scheda del diario."), QStringLiteral("\"Nuovo\"") },
            { immagine(c, QStringLiteral("imc.png")), QStringLiteral("Il calcolo dell'indice di massa corporea."),
                QStringLiteral("\"I.M.C.\"") },
            { immagine(c, QStringLiteral("riepilogo.png")), QStringLiteral("La ricerca tra le schede del diario."),
                QStringLiteral("\"Trova\"") },
            { immagine(c, QStringLiteral("andamento.png")),
                QStringLiteral("Dalla ricerca, il pulsante \"Grafico\" mostra la tendenza del peso, la previsione "
                               "e le calorie."),
                QStringLiteral("\"Grafico\"") },
            { immagine(c, QStringLiteral("panoramica.png")),
                QStringLiteral("La panoramica di tutti i diari, ordinabile e filtrabile."),
                QStringLiteral("\"Panoramica\"") },
            { immagine(c, QStringLiteral("scheda-stampata.png")), QStringLiteral("Una scheda giornaliera stampata."),
                QStringLiteral("stampare") } } });

    tutti.append({ guida::titolo(ui::Guida::Versioni), guida::paragrafi(ui::Guida::Versioni),
        { { immagine(c, QStringLiteral("versioni.png")),
            QStringLiteral("Le copie di un diario, una delle quali danneggiata."),
            QStringLiteral("\"Ripristina\"") } } });

    tutti.append({ guida::titolo(ui::Guida::Esportazione), guida::paragrafi(ui::Guida::Esportazione),
        { { immagine(c, QStringLiteral("esporta.png")), QStringLiteral("La griglia dei dati con l'icona di Excel."),
            QStringLiteral("griglia") } } });
    return tutti;
}

double larghezza(const QFont& font, const QString& text)
{
    QPdfWriter* writer = misuratore().writer.get();
    const QFontMetricsF metrics(font, writer);
    // Widths come in the writer's device units and are rescaled to 96 dpi; at 1200 dpi, 1200 units
    // become 96.
    return metrics.horizontalAdvance(text) * 96.0 / writer->logicalDpiX();
}

// Greedy wrapping: a word joins the line while the line still fits. Otherwise the line is closed
// and the word starts the next one. An empty or all-blank paragraph gives no lines.
QStringList avvolgi(const QString& paragrafo, const QFont& font, double width)
{
    QStringList righe;
    QString riga;
    for (QString parola : parole(paragrafo)) {
        const QString prova = riga.isEmpty() ? parola : riga + QLatin1Char(' ') + parola;
        if (larghezza(font, prova) <= width) {
            riga = prova;
            continue;
        }
        if (!riga.isEmpty())
            righe.append(riga);
        riga.clear();
        // A word wider than a whole line is cut where the line ends.
        while (larghezza(font, parola) > width) {
            // Each piece keeps at least one character, so the loop ends even when a single
            // character is wider than the line.
            qsizetype n = 1;
            while (n < parola.size() && larghezza(font, parola.left(n + 1)) <= width)
                ++n;
            righe.append(parola.left(n));
            parola.remove(0, n);
        }
        riga = parola;
    }
    if (!riga.isEmpty())
        righe.append(riga);
    return righe;
}

QSizeF misuraFigura(const QSize& pixels, double columnWidth, double maxHeight)
{
    // An unreadable or empty image gets a placeholder as wide as the column, with a height of half
    // the width, capped at maxHeight.
    if (pixels.isEmpty())
        return QSizeF(columnWidth, std::min(maxHeight, columnWidth * 0.5));
    QSizeF misura = QSizeF(pixels) * 0.75;
    // Sizes are scaled by 0.75, and only those too big are shrunk, keeping their ratio; small ones
    // are never enlarged. 800×600 px gives 600×450; in a 480-wide column with a cap of 380, that
    // becomes 480×360.
    if (misura.width() > columnWidth || misura.height() > maxHeight)
        misura.scale(QSizeF(columnWidth, maxHeight), Qt::KeepAspectRatio);
    return misura;
}

std::unique_ptr<report::Report> creaGuida(const QList<Capitolo>& capitoli)
{
    auto guida = std::make_unique<report::Report>(QStringLiteral("Pesalibro - ") + kTitoloGuida);
    Impaginatore impaginatore(*guida);
    impaginatore.copertina(capitoli);
    for (int i = 0; i < capitoli.size(); ++i)
        impaginatore.capitolo(i + 1, capitoli.at(i));
    // Must follow every chapter, since only then is the total page count known.
    impaginatore.chiudi();
    return guida;
}

bool scriviGuida(const QString& cartellaImmagini, const QString& pdf, QString* errore)
{
    // Every picture is checked before layout, so a missing one stops the run before any PDF is
    // opened.
    const QList<Capitolo> tutti = capitoli(cartellaImmagini);
    // A guide without its pictures is a broken build, not a lighter document.
    for (const Capitolo& c : tutti) {
        for (const Figura& f : c.figure) {
            if (QImageReader(f.file).size().isEmpty()) {
                *errore = QStringLiteral("cannot read the picture %1").arg(f.file);
                return false;
            }
        }
    }
    const auto guida = creaGuida(tutti);
    guida->PrepareReport();
    QSaveFile file(pdf);
    if (!file.open(QIODevice::WriteOnly)) {
        *errore = QStringLiteral("cannot write %1: %2").arg(pdf, file.errorString());
        return false;
    }
    // QSaveFile replaces the target only on a successful commit. When writing fails, commit is
    // never called and any existing file keeps its old content.
    if (!report::writePdf(guida->Prepared(), &file) || !file.commit()) {
        *errore = QStringLiteral("cannot write %1: %2").arg(pdf, file.errorString());
        return false;
    }
    return true;
}

} // namespace guidapdf
