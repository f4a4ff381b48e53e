/*
 * Takes prepared report pages through the print dialog to the printer or to a PDF file.
 * QtStampante::stampa sets a QPrinter up with preparaStampante, lets the dialog change it, then
 * calls stampaSu. stampaSu turns the chosen range and copies into a page order, then either writes
 * a PDF with the report's own writer or paints the pages on the printer. AvanzamentoStampa is the
 * progress callback: for long jobs it shows a dialog whose Annulla button stops the job.
 * stampante() returns the seam set by impostaStampante, or a static QtStampante when none is set.
 */
#include "stampa/Stampa.h"

#include "platform/gui/MessageBoxes.h"
#include "report/Painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <functional>

namespace pesalibro {
namespace {

// A function-local static holds the one pointer shared by stampante() and impostaStampante; it
// starts as nullptr, which means the real printer.
Stampante*& installed()
{
    static Stampante* s = nullptr;
    return s;
}

} // namespace

bool nessunaStampanteInstallata()
{
    return QPrinterInfo::availablePrinterNames().isEmpty();
}

QString titoloDialogoStampa(bool senzaStampanti)
{
    if (senzaStampanti)
        return QStringLiteral("Stampa - nessuna stampante installata: la stampa verrà salvata in un file PDF");
    return QStringLiteral("Stampa");
}

QString filePdfProposto(const QString& titolo)
{
    QString base = titolo.trimmed();
    static const QString vietati = QStringLiteral("/\\:*?\"<>|");
    // Path separators, characters refused in file names and control characters become underscores:
    // a title "Peso 1/2" gives "Peso 1_2".
    for (QChar& c : base)
        if (vietati.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("Stampa");
    const QDir home = QDir::home();
    QString path = home.filePath(base + QStringLiteral(".pdf"));
    // Counts up from 2 until a name is free: with "Stampa.pdf" and "Stampa (2).pdf" present, the
    // result is "Stampa (3).pdf".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = home.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

void preparaStampante(QPrinter& printer, const report::PreparedReport& report, bool senzaStampanti)
{
    printer.setDocName(report.title);
    printer.setCreator(QStringLiteral("Pesalibro"));
    printer.setFullPage(true);
    if (!report.pages.isEmpty()) {
        const QPageLayout layout = report::pageLayoutFor(report.pages.first());
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
        // 0, 0 sets no page range, so the dialog opens on all pages.
        printer.setFromTo(0, 0);
    }
    if (senzaStampanti) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(filePdfProposto(report.title));
    }
}

namespace {

// A PDF file written by our own writer: a refused write is noticed, and a job that fails or is
// stopped leaves no file behind.
bool stampaSuFilePdf(const QString& path, const report::PreparedReport& report, const QList<int>& order,
    const report::Avanzamento& avanzamento)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = report::writePdf(report, &file, order, avanzamento);
    // The flush is checked even when writePdf succeeded, so that buffered data the system refuses
    // still counts as a failure.
    ok = file.flush() && ok;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        file.remove();
    return ok;
}

} // namespace

bool stampaSu(QPrinter& printer, const report::PreparedReport& report, const report::Avanzamento& avanzamento)
{
    const int pageCount = int(report.pages.size());
    int from = 0;
    int to = 0;
    // from and to are read only when the user chose a range; otherwise 0, 0 goes to printOrder.
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // A printer that makes copies itself gets one run; otherwise the runs are drawn here.
    const bool copieDelSistema = printer.supportsMultipleCopies();
    const QList<int> order
        = report::printOrder(pageCount, from, to, copieDelSistema ? 1 : printer.copyCount(), printer.collateCopies());
    // An empty order means there is nothing to print, and it is reported as a failure.
    if (order.isEmpty())
        return false;
    // PDF output to a named file skips the printer's own painting and goes to stampaSuFilePdf.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return stampaSuFilePdf(printer.outputFileName(), report, order, avanzamento);

    printer.setDocName(report.title);
    printer.setFullPage(true);
    // A printer job stopped part-way is aborted where the printer allows it; the pages already
    // drawn may still reach a spooler that cannot withdraw them.
    const report::Avanzamento fermabile = [&](int fatte, int totale) {
        // Goes on when there is no callback or the callback allows it; otherwise the printer job
        // is aborted before paintReport is told to stop.
        if (!avanzamento || avanzamento(fatte, totale))
            return true;
        printer.abort();
        return false;
    };
    return report::paintReport(&printer, report, order, fermabile);
}

AvanzamentoStampa::AvanzamentoStampa(QWidget* parent)
    : m_parent(parent)
{
}

AvanzamentoStampa::~AvanzamentoStampa() = default;

bool AvanzamentoStampa::operator()(int fatte, int totale)
{
    if (m_annullato)
        return false;
    // Below kPagineLavoroLungo pages no dialog is ever made, so short jobs never touch the UI
    // here.
    if (totale < kPagineLavoroLungo)
        return true;
    if (!m_dialogo) {
        m_dialogo = std::make_unique<QProgressDialog>(m_parent);
        m_dialogo->setObjectName(QStringLiteral("dlgAvanzamentoStampa"));
        m_dialogo->setWindowTitle(QStringLiteral("Stampa"));
        m_dialogo->setCancelButtonText(QStringLiteral("Annulla"));
        m_dialogo->setWindowModality(Qt::ApplicationModal);
        // With auto close and auto reset off, the dialog keeps its value until it is hidden below,
        // and wasCanceled keeps its answer.
        m_dialogo->setAutoClose(false);
        m_dialogo->setAutoReset(false);
        m_dialogo->setMinimumDuration(0);
        m_dialogo->setRange(0, totale);
    }
    m_dialogo->setLabelText(
        QStringLiteral("Stampa della pagina %1 di %2 in corso...").arg(std::min(fatte + 1, totale)).arg(totale));
    m_dialogo->setValue(fatte);
    // The dialog's own button and the window system are heard between two pages.
    QCoreApplication::processEvents();
    if (m_dialogo->wasCanceled())
        m_annullato = true;
    if (fatte >= totale || m_annullato)
        m_dialogo->hide();
    return !m_annullato;
}

bool QtStampante::stampa(QWidget* parent, const report::PreparedReport& report)
{
    if (report.pages.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const bool senzaStampanti = nessunaStampanteInstallata();
    preparaStampante(printer, report, senzaStampanti);

    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgStampa"));
    dialog.setWindowTitle(titoloDialogoStampa(senzaStampanti));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, int(report.pages.size()));
    if (dialog.exec() != QDialog::Accepted)
        return false;

    AvanzamentoStampa avanzamento(parent);
    // std::ref makes the job call this object rather than a copy, so a cancel inside the job is
    // what annullato() reads afterwards.
    const bool stampato = stampaSu(printer, report, std::ref(avanzamento));
    // A job the user cancelled is no failure: nothing more to say.
    if (avanzamento.annullato())
        return false;
    if (!stampato) {
        QString testo = QStringLiteral("Attenzione: la stampa non è riuscita.");
        // For PDF output the warning names the file that could not be written, with the platform's
        // separators.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            testo = QStringLiteral("Attenzione: impossibile scrivere il file \"%1\".")
                        .arg(QDir::toNativeSeparators(printer.outputFileName()));
        Messaggio(parent, TipoMessaggio::Avviso, testo);
        return false;
    }
    return true;
}

Stampante& stampante()
{
    static QtStampante real;
    // The real seam is built on first use and lives until the program exits.
    return installed() ? *installed() : real;
}

void impostaStampante(Stampante* s)
{
    installed() = s;
}

} // namespace pesalibro
