// The spreadsheet export of a large diary through the export window's own write path, beside one
// plain buffered write of the same number of bytes; and the memory the export takes on top of the
// grid's rows.
//   build/bench/bench_esporta [sheets]     (default 100000)
#include "Banco.h"

#include "common/Finti.h"
#include "export/FoglioExcel.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/Shell.h"
#include "ui/expdiario/GrigliaSchede.h"
#include "ui/expdiario/TfrmExpDiario.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using pesalibro::Risposta;

namespace {

// One write call of the whole content through a buffered file, then the close: the floor for
// producing a file of that size.
double scritturaSemplice(const QString& path, const QByteArray& bytes)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    return banco::secondi(t);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    banco::EditorDiBanco editor;
    editor.file = dir.filePath(QStringLiteral("Rossi Mario.dia"));
    if (!banco::scriviDiario(editor.file, n)) {
        std::fprintf(stderr, "cannot write the diary\n");
        return 1;
    }
    const double mbArchivio = double(QFile(editor.file).size()) / 1e6;
    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::impostaMessaggi(&messaggi);
    pesalibro::FakeShell shell;
    pesalibro::impostaShell(&shell);

    // The grid, as the window fills it when shown.
    banco::PiccoMemoria memoriaGriglia;
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<TfrmExpDiario>(nullptr, &editor, dir.path());
    form->show();
    (void)QTest::qWaitForWindowExposed(form.get());
    QCoreApplication::processEvents();
    const double riempi = banco::secondi(t);
    const double mbGriglia = memoriaGriglia.restaMb();
    const int rows = form->griglia()->modello()->rowCount();

    // The export (Yes to the first question, No to the offer to open the file) and the baseline
    // take turns; each starts with nothing dirty in the page cache, so that neither pays for the
    // other's write-back.
    const QString file = form->fileEsportazione();
    const QString semplice = dir.filePath(QStringLiteral("semplice.xls"));
    const int prove = 5;
    std::vector<double> tempi, base;
    double piccoEsporta = 0;
    QByteArray contenuto;
    for (int i = 0; i < prove; ++i) {
        messaggi.mostrati.clear();
        messaggi.rispondi(Risposta::Si);
        messaggi.rispondi(Risposta::No);
        ::sync();
        banco::PiccoMemoria memoria;
        t.restart();
        form->cmdEsportaClick();
        tempi.push_back(banco::secondi(t));
        piccoEsporta = std::max(piccoEsporta, memoria.piccoMb());
        if (messaggi.mostrati.size() != 2 || !messaggi.mostrati[1].testo.contains(QLatin1String("con successo")))
            qFatal("the export did not succeed");

        // Baseline: the same bytes, written once, in the same folder.
        if (contenuto.isEmpty()) {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            contenuto = f.readAll();
        }
        ::sync();
        base.push_back(scritturaSemplice(semplice, contenuto));
    }
    const qint64 bytes = QFileInfo(file).size();

    std::printf("export of a diary of %d sheets (%.1f MB), %d grid rows, file of %.1f MB (median of %d)\n", n,
        mbArchivio, rows, double(bytes) / 1e6, prove);
    std::printf("%-34s %10.3f s   (grid rows hold %.1f MB)\n", "window shown, grid filled", riempi, mbGriglia);
    banco::riga("export (cmdEsportaClick)", banco::mediana(tempi), "s", "one buffered write, same bytes",
        banco::mediana(base), 3.0);
    std::printf("%-34s %10.3f MB  (the file is %.1f MB, the archive %.1f MB)\n", "memory peak during export",
        piccoEsporta, double(bytes) / 1e6, mbArchivio);

    form.reset();
    pesalibro::impostaShell(nullptr);
    pesalibro::impostaMessaggi(nullptr);
    return 0;
}
