#pragma once

#include "report/Painter.h"
#include "report/PreparedReport.h"
#include "report/Report.h"

#include <QString>

#include <memory>

class QPrinter;
class QProgressDialog;
class QWidget;

namespace pesalibro {

// The print seam: prepared pages go through here to the print dialog and the printer, so tests
// can answer the dialog and read what was printed.
class Stampante : public report::PrintTarget
{
public:
    // Shows the print dialog and prints; false when the dialog was cancelled or nothing printed.
    bool stampa(QWidget* parent, const report::PreparedReport& report) override = 0;
};

// The real one: the toolkit's print dialog (printer, pages, copies), then the pages one at a
// time, long jobs with a progress dialog that can cancel them. With no printer installed the
// dialog says so and offers a PDF file in the home folder.
class QtStampante : public Stampante
{
public:
    bool stampa(QWidget* parent, const report::PreparedReport& report) override;
};

// Whether the system has no printer installed.
bool nessunaStampanteInstallata();
// The title of the print dialog.
QString titoloDialogoStampa(bool senzaStampanti);
// A PDF file named after the document in the home folder, not yet existing.
QString filePdfProposto(const QString& titolo);
// Sets the printer up before the dialog: document name, paper of the first page, whole pages
// from the paper's corner, and PDF output to a proposed file when no printer is installed.
void preparaStampante(QPrinter& printer, const report::PreparedReport& report, bool senzaStampanti);
// Prints the pages the printer's settings ask for (range and copies), one page at a time, telling
// avanzamento before each; false on failure or when avanzamento stopped the job. A PDF file as
// output is written by our own writer, which notices a refused write (a full disk), and is
// removed when the job fails or is stopped, so no partial document is left behind.
bool stampaSu(QPrinter& printer, const report::PreparedReport& report, const report::Avanzamento& avanzamento = {});

// Jobs of at least this many pages show their progress and can be cancelled: a printed list of
// some 2,800 sheets and more.
inline constexpr int kPagineLavoroLungo = 50;

// The progress of a long print job: a dialog with the page being printed and an Annulla button,
// shown from the job's second page on. Short jobs show nothing.
class AvanzamentoStampa
{
public:
    explicit AvanzamentoStampa(QWidget* parent);
    ~AvanzamentoStampa();
    AvanzamentoStampa(const AvanzamentoStampa&) = delete;
    AvanzamentoStampa& operator=(const AvanzamentoStampa&) = delete;

    // The report::Avanzamento of the job: false once the user has cancelled.
    bool operator()(int fatte, int totale);
    bool annullato() const { return m_annullato; }

private:
    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_dialogo;
    bool m_annullato = false;
};

// The print seam in use; the real one unless a test has set another.
Stampante& stampante();
void impostaStampante(Stampante* s); // nullptr restores the real one

// Hands a design's prepared pages to the print seam in use.
inline bool Print(QWidget* parent, report::Report& report)
{
    return report.Print(stampante(), parent);
}

} // namespace pesalibro
