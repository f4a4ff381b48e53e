// Record codec and whole-diary read speed, each beside a baseline measured in the same run.
//   build/bench/bench_archivio [sheets]     (default 100000)
#include "Banco.h"

#include "data/Archivio.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Baseline: a plain sequential read of the same file, record-sized blocks.
double letturaSemplice(const QString& path, qsizetype& sink)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    char buf[kDimensioneScheda];
    while (f.read(buf, kDimensioneScheda) == kDimensioneScheda)
        sink += buf[0];
    return banco::secondi(t);
}

// The way every reader of the program goes through a diary: open, read each record, decode it.
double leggiEDecodifica(const QString& path, qsizetype& sink)
{
    QElapsedTimer t;
    t.start();
    auto f = ApriSchede(path);
    char buf[kDimensioneScheda];
    const qint64 count = NumeroSchede(*f);
    for (qint64 k = 0; k < count; ++k) {
        LeggiScheda(*f, k, buf);
        sink += DecodificaScheda(buf)[Paziente].size();
    }
    ChiudiSchede(*f);
    return banco::secondi(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dia"));

    // Codec speed.
    const TScheda sheet = campioni::Scheda().giorno(7);
    QElapsedTimer t;
    t.start();
    QByteArray record;
    for (int i = 0; i < n; ++i)
        record = CodificaScheda(sheet);
    const double encode = banco::secondi(t);
    t.restart();
    qsizetype sink = 0;
    for (int i = 0; i < n; ++i)
        sink += DecodificaScheda(record)[Note].size();
    const double decode = banco::secondi(t);
    std::printf("CodificaScheda:   %10.0f records/s\n", n / encode);
    std::printf("DecodificaScheda: %10.0f records/s\n", n / decode);

    if (!banco::scriviDiario(path, n)) {
        std::fprintf(stderr, "cannot write the diary\n");
        return 1;
    }
    const double mb = double(QFile(path).size()) / 1e6;

    // Both from the page cache, taking turns.
    letturaSemplice(path, sink);
    std::vector<double> plain, whole;
    for (int i = 0; i < 5; ++i) {
        plain.push_back(letturaSemplice(path, sink));
        whole.push_back(leggiEDecodifica(path, sink));
    }
    std::printf("diary of %d sheets (%.1f MB), median of 5\n", n, mb);
    banco::riga("read and decode", banco::mediana(whole), "s", "plain sequential read", banco::mediana(plain), 4.0);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
