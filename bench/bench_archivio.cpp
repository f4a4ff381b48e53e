// Record codec and whole-diary read speed, each beside a baseline measured in the same run.
//   build/bench/bench_archivio [sheets]     (default 100000)
#include "data/Archivio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

TScheda sampleSheet(int i)
{
    TScheda s;
    s[Paziente] = QStringLiteral("Rossi Mario");
    s[Sesso] = QStringLiteral("M");
    s[DataNasc] = QStringLiteral("01/03/1975");
    s[Statura] = QStringLiteral("175");
    s[Peso] = QStringLiteral("%1,%2").arg(70 + i % 20).arg(i % 100, 2, 10, QLatin1Char('0'));
    s[Data] = QStringLiteral("%1/%2/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(1 + i % 12, 2, 10, QLatin1Char('0'));
    s[Obiettivo] = QStringLiteral("75,00");
    s[Colazione_G1] = QStringLiteral("Caffè, due fette biscottate con marmellata, una spremuta d'arancia");
    s[Pranzo_G1] = QStringLiteral("Risotto alla milanese, insalata mista, una mela");
    s[Cena_G1] = QStringLiteral("Orata alla griglia con verdure, pane integrale");
    s[ColKcal_G1] = QStringLiteral("350");
    s[PraKcal_G1] = QStringLiteral("700");
    s[CenKcal_G1] = QStringLiteral("600");
    s[TotKcal_G1] = QStringLiteral("1650");
    s[Note] = QStringLiteral("Nota del giorno %1").arg(i);
    return s;
}

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dia"));

    // Codec speed.
    const TScheda sheet = sampleSheet(7);
    QElapsedTimer t;
    t.start();
    QByteArray record;
    for (int i = 0; i < n; ++i)
        record = CodificaScheda(sheet);
    const double encode = seconds(t);
    t.restart();
    qsizetype sink = 0;
    for (int i = 0; i < n; ++i)
        sink += DecodificaScheda(record)[Note].size();
    const double decode = seconds(t);
    std::printf("CodificaScheda:   %10.0f records/s\n", n / encode);
    std::printf("DecodificaScheda: %10.0f records/s\n", n / decode);

    // A diary of n sheets.
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < n; ++i)
            f.write(CodificaScheda(sampleSheet(i)));
    }
    const double mb = double(QFile(path).size()) / 1e6;

    // Baseline: a plain sequential read of the same file, record-sized blocks.
    t.restart();
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        char buf[kDimensioneScheda];
        while (f.read(buf, kDimensioneScheda) == kDimensioneScheda)
            sink += buf[0];
    }
    const double plain = seconds(t);

    t.restart();
    {
        auto f = ApriSchede(path);
        char buf[kDimensioneScheda];
        const qint64 count = NumeroSchede(*f);
        for (qint64 k = 0; k < count; ++k) {
            LeggiScheda(*f, k, buf);
            sink += DecodificaScheda(buf)[Paziente].size();
        }
        ChiudiSchede(*f);
    }
    const double whole = seconds(t);
    std::printf("diary of %d sheets (%.1f MB)\n", n, mb);
    std::printf("plain sequential read: %8.3f s\n", plain);
    std::printf("read and decode:       %8.3f s  (%.2fx the plain read)\n", whole, whole / plain);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
