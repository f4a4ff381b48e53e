// The printed list of a large diary, written as PDF: through the record list's Stampa with the
// PDF-writing printer double, through the real printer path with PDF output, and, where no
// printer is installed, through the whole real path with its print and progress dialogs. Time,
// pages and peak memory, each beside the same job for a diary of ten sheets (one page).
//   build/bench/bench_stampa [sheets]     (default 100000)
#include "Banco.h"

#include "common/Finti.h"
#include "platform/gui/MessageBoxes.h"
#include "report/Designs.h"
#include "stampa/Stampa.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

struct Misura
{
    double secondi = 0;
    double piccoMb = 0;
    qsizetype pagine = 0;
    double pdfMb = 0;
};

// Btn Stampa of a record list filled from the diary, the double writing the PDF file.
Misura stampaDallaLista(banco::EditorDiBanco& editor, const QString& pdf)
{
    pesalibro::FakeStampante stampante;
    stampante.filePdf = pdf;
    pesalibro::impostaStampante(&stampante);
    TfrmRiepDiario form(nullptr, &editor);
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    auto* btnStampa = form.findChild<QPushButton*>(QStringLiteral("btnStampa"));

    Misura m;
    banco::PiccoMemoria memoria;
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(btnStampa, Qt::LeftButton);
    m.secondi = banco::secondi(t);
    m.piccoMb = memoria.piccoMb();
    if (stampante.stampati.size() != 1)
        qFatal("the list was not printed");
    m.pagine = stampante.stampati.first().pages.size();
    m.pdfMb = double(QFileInfo(pdf).size()) / 1e6;
    pesalibro::impostaStampante(nullptr);
    return m;
}

// The real printer path, PDF output chosen: the pages painted one by one into the printer.
Misura stampaSuPdf(const QStringList& righe, const QString& pdf)
{
    auto rep = report::creaRepRiepilogo();
    Misura m;
    banco::PiccoMemoria memoria;
    QElapsedTimer t;
    t.start();
    report::preparaRiepilogo(*rep, QStringLiteral("Rossi Mario"), righe);
    QPrinter printer(QPrinter::HighResolution);
    pesalibro::preparaStampante(printer, rep->Prepared(), false);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (!pesalibro::stampaSu(printer, rep->Prepared()))
        qFatal("the printer path failed");
    m.secondi = banco::secondi(t);
    m.piccoMb = memoria.piccoMb();
    m.pagine = rep->Prepared().pages.size();
    m.pdfMb = double(QFileInfo(pdf).size()) / 1e6;
    return m;
}

// The whole real path: the print dialog (accepted as it opens) and, with no printer installed,
// the PDF file it proposes in the home folder, long jobs with their progress dialog.
Misura stampaVera(const QStringList& righe, const QString& home)
{
    auto rep = report::creaRepRiepilogo();
    const QByteArray vecchiaHome = qgetenv("HOME");
    qputenv("HOME", home.toLocal8Bit());
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    auto* accetta = new QTimer(qApp);
    QObject::connect(accetta, &QTimer::timeout, accetta, [accetta] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            accetta->stop();
            accetta->deleteLater();
            dialog->accept();
        }
    });
    accetta->start(0);

    Misura m;
    banco::PiccoMemoria memoria;
    QElapsedTimer t;
    t.start();
    report::preparaRiepilogo(*rep, QStringLiteral("Rossi Mario"), righe);
    pesalibro::QtStampante stampante;
    if (!stampante.stampa(nullptr, rep->Prepared()))
        qFatal("the real print path failed");
    m.secondi = banco::secondi(t);
    m.piccoMb = memoria.piccoMb();
    m.pagine = rep->Prepared().pages.size();
    const QString pdf = QDir(home).filePath(QStringLiteral("Riepilogo dati.pdf"));
    m.pdfMb = double(QFileInfo(pdf).size()) / 1e6;
    qputenv("HOME", vecchiaHome);
    return m;
}

void stampaRiga(const char* nome, const Misura& grande, const Misura& piccola)
{
    std::printf("%-34s %10.3f s   %6lld pages  %8.3f s/1000 pages | 1 page: %7.3f s  | per page ratio %5.2fx\n", nome,
        grande.secondi, static_cast<long long>(grande.pagine), grande.secondi * 1000 / double(grande.pagine),
        piccola.secondi, grande.secondi / double(grande.pagine) / (piccola.secondi / double(piccola.pagine)));
    std::printf("%-34s %10.1f MB  peak memory (PDF %.1f MB; 1 page: peak %.1f MB)\n", "", grande.piccoMb, grande.pdfMb,
        piccola.piccoMb);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    banco::EditorDiBanco grande, piccolo;
    grande.file = dir.filePath(QStringLiteral("Grande.dia"));
    piccolo.file = dir.filePath(QStringLiteral("Piccolo.dia"));
    if (!banco::scriviDiario(grande.file, n) || !banco::scriviDiario(piccolo.file, 10)) {
        std::fprintf(stderr, "cannot write the diaries\n");
        return 1;
    }
    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::impostaMessaggi(&messaggi);

    // Fonts and the PDF engine warmed by a first small job.
    stampaDallaLista(piccolo, dir.filePath(QStringLiteral("caldo.pdf")));

    std::printf(
        "printed list of a diary of %d sheets (%.1f MB) as PDF\n", n, double(QFileInfo(grande.file).size()) / 1e6);
    const Misura piccolaLista = stampaDallaLista(piccolo, dir.filePath(QStringLiteral("piccola.pdf")));
    const Misura grandeLista = stampaDallaLista(grande, dir.filePath(QStringLiteral("grande.pdf")));
    stampaRiga("list Stampa, PDF printer double", grandeLista, piccolaLista);

    QStringList righeGrandi, righePiccole;
    ui::leggiRighe(grande.file, righeGrandi);
    ui::leggiRighe(piccolo.file, righePiccole);
    const Misura piccolaVera = stampaSuPdf(righePiccole, dir.filePath(QStringLiteral("piccola2.pdf")));
    const Misura grandeVera = stampaSuPdf(righeGrandi, dir.filePath(QStringLiteral("grande2.pdf")));
    stampaRiga("printer path, PDF output file", grandeVera, piccolaVera);

    if (pesalibro::nessunaStampanteInstallata()) {
        const Misura piccolaDialogo = stampaVera(righePiccole, dir.filePath(QStringLiteral("home1")));
        const Misura grandeDialogo = stampaVera(righeGrandi, dir.filePath(QStringLiteral("home2")));
        stampaRiga("print dialog, progress, PDF file", grandeDialogo, piccolaDialogo);
    }

    if (messaggi.mostrati.size() != 0)
        std::printf("unexpected message: %s\n", qPrintable(messaggi.mostrati.first().testo));
    pesalibro::impostaMessaggi(nullptr);
    return 0;
}
