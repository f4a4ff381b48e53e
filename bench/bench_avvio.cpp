// Start-up: the program (its own main(), unchanged) up to its login window on screen, beside a bare
// program of the same toolkit that shows one empty window. Both run as fresh processes, taking
// turns; the figure is the time from starting the process to the end of the first window's first
// painting, as the probe SondaAvvio.cpp linked into each reports it.
//   build/bench/bench_avvio [runs]     (default 21)
// Without a display the offscreen platform is used; under xvfb-run the X11 one.
#include "Avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

struct Tempi
{
    std::vector<double> esposto; // ms from start to the first painting
    std::vector<double> uscita; // ms from start to the end of the process
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

bool esegui(const QString& program, const QStringList& args, Tempi& tempi)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const long long t0 = avvio::adessoNs();
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    const long long fine = avvio::adessoNs();
    bool ok = false;
    const long long esposto = p.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    tempi.esposto.push_back(double(esposto - t0) / 1e6);
    tempi.uscita.push_back(double(fine - t0) / 1e6);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString platform = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        ? QStringLiteral("default (%1)").arg(qEnvironmentVariable("DISPLAY"))
        : qEnvironmentVariable("QT_QPA_PLATFORM");

    const QDir here(QCoreApplication::applicationDirPath());
    const QString vuoto = here.filePath(QStringLiteral("avvio_vuoto"));
    const QString testo = here.filePath(QStringLiteral("avvio_testo"));
    const QString programma = here.filePath(QStringLiteral("avvio_pesalibro"));

    // One run each first, so that all find their libraries in the page cache.
    Tempi scarto;
    for (const QString& p : { vuoto, testo, programma }) {
        if (!esegui(p, {}, scarto)) {
            std::fprintf(stderr, "cannot run %s\n", qPrintable(p));
            return 1;
        }
    }
    Tempi base, conTesto, prog;
    for (int i = 0; i < runs; ++i) {
        if (!esegui(vuoto, {}, base) || !esegui(programma, {}, prog) || !esegui(testo, {}, conTesto)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }
    const double p = mediana(prog.esposto);
    const double b = mediana(base.esposto);
    const double t = mediana(conTesto.esposto);
    std::printf("start-up to the first window on screen, platform %s (median of %d runs, taking turns)\n",
        qPrintable(platform), runs);
    std::printf("%-34s %10.1f ms  | %-30s %10.1f ms  | ratio %7.2fx  (target <= 1.5x: %s)\n", "login window shown", p,
        "bare program, empty window", b, p / b, p / b <= 1.5 ? "holds" : "MISSED");
    std::printf("%-34s %10.1f ms  | %-30s %10.1f ms\n", "  process start to exit", mediana(prog.uscita), "",
        mediana(base.uscita));
    std::printf("%-34s %10.1f ms  | %-30s %10.1f ms  | ratio %7.2fx  (the floor for any window with text)\n",
        "bare program, one label", t, "bare program, empty window", b, t / b);
    return 0;
}
