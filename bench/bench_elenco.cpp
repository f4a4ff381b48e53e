// The record list on a large diary: filling the window (time and memory) and a search that scans
// every row and finds nothing, each beside a baseline measured in the same run.
//   build/bench/bench_elenco [sheets]     (default 100000)
#include "Banco.h"

#include "common/Finti.h"
#include "data/Archivio.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/riepdiario/ListaSchede.h"
#include "ui/riepdiario/TfrmRiepDiario.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A plain sequential read of the file in record-sized blocks: the floor for any fill.
double letturaSemplice(const QString& path)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    char buf[kDimensioneScheda];
    qint64 sink = 0;
    while (f.read(buf, kDimensioneScheda) == kDimensioneScheda)
        sink += buf[0];
    const double s = banco::secondi(t);
    return sink == 42 ? s + 1e-12 : s;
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
    const double mb = double(QFile(editor.file).size()) / 1e6;
    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::impostaMessaggi(&messaggi);

    // Warm the page cache and the toolkit's fonts, as a second opening of the window would find them.
    letturaSemplice(editor.file);
    {
        TfrmRiepDiario warm(nullptr, &editor);
        banco::EditorDiBanco vuoto;
        vuoto.file = dir.filePath(QStringLiteral("vuoto.dia"));
        TfrmRiepDiario piccolo(nullptr, &vuoto);
        piccolo.show();
        (void)QTest::qWaitForWindowExposed(&piccolo);
    }

    const double plain = letturaSemplice(editor.file);

    // Filling: from the window's creation to its first painting with every row in the list.
    banco::PiccoMemoria memoria;
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<TfrmRiepDiario>(nullptr, &editor);
    form->show();
    (void)QTest::qWaitForWindowExposed(form.get());
    form->repaint();
    QCoreApplication::processEvents();
    const double fill = banco::secondi(t);
    const double picco = memoria.piccoMb();
    const int rows = form->lista()->numeroRighe();

    std::printf("record list of a diary of %d sheets (%.1f MB), %d rows\n", n, mb, rows);
    banco::riga("fill TfrmRiepDiario", fill, "s", "plain sequential read", plain);
    banco::limite("fill TfrmRiepDiario", fill, "s", 1.5);
    banco::limite("memory peak during fill", picco, "MB", 2 * mb);
    std::printf("%-34s %10.3f MB%s\n", "memory kept after fill", memoria.restaMb(),
        memoria.affidabile() ? "" : "  (peak mark could not be reset)");

    // Search: texts found in no row, so every row is tested and the search wraps to its start.
    auto* txtTrova = form->findChild<QLineEdit*>(QStringLiteral("txtTrova"));
    auto* btnTrova = form->findChild<QPushButton*>(QStringLiteral("btnTrova"));
    std::vector<double> nuove, ripetute;
    for (int i = 0; i < 15; ++i) {
        txtTrova->setText(i % 2 ? QStringLiteral("nessuna riga xyz") : QStringLiteral("Zucchine"));
        t.restart();
        QTest::mouseClick(btnTrova, Qt::LeftButton);
        nuove.push_back(banco::millisecondi(t));
        t.restart();
        QTest::mouseClick(btnTrova, Qt::LeftButton); // the same text again: from the selected row on
        ripetute.push_back(banco::millisecondi(t));
    }
    // Baseline: the toolkit's own exact-case substring search over the same rows, with no
    // lowering and no selection: the floor for any search of this kind.
    std::vector<double> scorri;
    const QStringList& righe = form->lista()->righe();
    const QString needle = QStringLiteral("nessuna riga xyz");
    qsizetype sink = 0;
    for (int i = 0; i < 15; ++i) {
        t.restart();
        for (const QString& r : righe)
            sink += r.contains(needle) ? 1 : 0;
        scorri.push_back(banco::millisecondi(t));
    }
    std::printf("search over all %d rows, no match (median of 15)   (sink %lld)\n", rows, static_cast<long long>(sink));
    banco::riga(
        "search, new text", banco::mediana(nuove), "ms", "QString::contains, exact case", banco::mediana(scorri));
    banco::limite("search, new text", banco::mediana(nuove), "ms", 50);
    banco::limite("search, same text again", banco::mediana(ripetute), "ms", 50);

    // Recall of a row into the editor (a double click): every record's line is compared.
    std::vector<double> richiami;
    bool trovata = true;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        trovata = ui::richiamaScheda(editor, righe.at(righe.size() / 2)) && trovata;
        richiami.push_back(banco::secondi(t));
    }
    std::printf("%-34s %10.3f s   (position %s%s; every record compared, median of 5)\n", "recall of a row",
        banco::mediana(richiami), qPrintable(editor.posizione), trovata ? "" : ", NOT FOUND");

    form.reset();
    pesalibro::impostaMessaggi(nullptr);
    return 0;
}
