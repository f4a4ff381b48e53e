// The diaries' overview on a folder of many long diaries, beside a plain read of the bytes its rows
// need (for each file: open, the first record, the last, and the records before the last back to
// the one dated 30 days earlier), in one run, taking turns. Also the memory the window's filling
// takes, which grows with the number of diaries, not of sheets.
//   build/bench/bench_panoramica [diaries] [sheets] [repetitions]     (default 1000 1000 5)
#include "Banco.h"

#include "common/Finti.h"
#include "data/Impostazioni.h"
#include "data/Panoramica.h"
#include "platform/gui/MessageBoxes.h"
#include "ui/apriarchivio/TfrmApriArchivio.h"
#include "ui/panoramica/TfrmPanoramica.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// The bytes the rows need, read plainly: what no implementation of the window can do without.
qint64 letturaSemplice(const QString& cartella, const QStringList& diari, int indietro)
{
    qint64 letti = 0;
    std::vector<char> buffer(size_t(kDimensioneScheda) * size_t(indietro + 1));
    for (const QString& d : diari) {
        QFile f(QDir(cartella).filePath(d));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const qint64 n = f.size() / kDimensioneScheda;
        if (n == 0)
            continue;
        letti += f.read(buffer.data(), kDimensioneScheda);
        const qint64 da = std::max<qint64>(0, n - 1 - indietro);
        f.seek(da * kDimensioneScheda);
        letti += f.read(buffer.data(), (n - da) * kDimensioneScheda);
    }
    return letti;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int diari = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int schede = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int ripetizioni = argc > 3 ? std::atoi(argv[3]) : 5;
    pesalibro::FakeMessageBoxes messaggi;
    pesalibro::impostaMessaggi(&messaggi);
    impostazioni::Applica();

    QTemporaryDir dir;
    const QString primo = dir.filePath(QStringLiteral("Diario 0000.dia"));
    if (!banco::scriviDiario(primo, schede)) {
        std::fprintf(stderr, "cannot write the diaries\n");
        return 1;
    }
    for (int i = 1; i < diari; ++i)
        if (!QFile::copy(primo, dir.filePath(QStringLiteral("Diario %1.dia").arg(i, 4, 10, QLatin1Char('0'))))) {
            std::fprintf(stderr, "cannot copy the diaries\n");
            return 1;
        }
    const QStringList elenco = TfrmApriArchivio::elencoDiari(dir.path());
    // The benchmark's diaries have 28 dates a month: 30 days back is about 28 records.
    const int indietro = 31;
    letturaSemplice(dir.path(), elenco, indietro); // into the page cache, as in every turn

    std::vector<double> finestra, semplice;
    double picco = 0;
    qsizetype righe = 0;
    for (int r = 0; r < ripetizioni; ++r) {
        QElapsedTimer t;
        t.start();
        const qint64 letti = letturaSemplice(dir.path(), elenco, indietro);
        semplice.push_back(banco::millisecondi(t));
        if (letti <= 0)
            return 2;
        banco::PiccoMemoria memoria;
        t.restart();
        {
            TfrmPanoramica w(nullptr, dir.path(), elenco, {});
            finestra.push_back(banco::millisecondi(t));
            picco = std::max(picco, memoria.piccoMb());
            righe = w.righeMostrate().size();
        }
    }
    std::printf("overview of %d diaries of %d sheets (%.1f GB), median of %d, taking turns\n", diari, schede,
        double(diari) * schede * kDimensioneScheda / 1e9, ripetizioni);
    banco::riga("overview filled", banco::mediana(finestra), "ms", "plain read of the bytes needed",
        banco::mediana(semplice), 3);
    banco::limite("overview filled", banco::mediana(finestra), "ms", 1000);
    std::printf("%-34s %10.3f MB  (%lld rows)\n", "memory peak during the fill", picco, static_cast<long long>(righe));
    pesalibro::impostaMessaggi(nullptr);
    return righe == diari ? 0 : 2;
}
