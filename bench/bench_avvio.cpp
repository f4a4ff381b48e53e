// Start-up: the program (its own main(), unchanged) up to its login window on screen, beside a bare
// program of the same toolkit that shows one empty window. All run as fresh processes, taking
// turns; the figure is the time from starting the process to the end of the first window's first
// painting, as the probe SondaAvvio.cpp linked into each reports it. A third program, the bare
// one with a single label, shows the floor that any window with text pays.
//   build/bench/bench_avvio [runs]     (default 21)
// Without a display the offscreen platform is used; under xvfb-run the X11 one.
#include "Avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Tempi
{
    std::vector<double> dipinto; // ms from start to the first painting done
    std::vector<double> processore; // ms of processor time the process had used by then
    std::vector<double> pronto; // ms from start to the end of the work left for after that painting
    std::vector<double> processorePronto; // processor time by then
    std::vector<double> uscita; // ms from start to the end of the process
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

bool esegui(const QString& program, Tempi& tempi)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const long long t0 = avvio::adessoNs();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    const long long fine = avvio::adessoNs();
    const QList<QByteArray> parti = p.readAllStandardOutput().trimmed().split(' ');
    bool ok = parti.size() == 4;
    long long valori[4] = {};
    for (int i = 0; ok && i < 4; ++i)
        valori[i] = parti[i].toLongLong(&ok);
    if (!ok)
        return false;
    tempi.dipinto.push_back(double(valori[0] - t0) / 1e6);
    tempi.processore.push_back(double(valori[1]) / 1e6);
    tempi.pronto.push_back(double(valori[2] - t0) / 1e6);
    tempi.processorePronto.push_back(double(valori[3]) / 1e6);
    tempi.uscita.push_back(double(fine - t0) / 1e6);
    return true;
}

void riga(const char* nome, double valore, const char* nomeBase, double base, const char* nota)
{
    std::printf(
        "%-34s %10.1f ms  | %-30s %10.1f ms  | ratio %7.2fx%s\n", nome, valore, nomeBase, base, valore / base, nota);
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
        ? QStringLiteral("X11 on display %1").arg(qEnvironmentVariable("DISPLAY"))
        : qEnvironmentVariable("QT_QPA_PLATFORM");

    const QDir here(QCoreApplication::applicationDirPath());
    const QString vuoto = here.filePath(QStringLiteral("avvio_vuoto"));
    const QString testo = here.filePath(QStringLiteral("avvio_testo"));
    const QString programma = here.filePath(QStringLiteral("avvio_pesalibro"));

    // One run each first, so that all find their libraries in the page cache.
    Tempi scarto;
    for (const QString& p : { vuoto, testo, programma }) {
        if (!esegui(p, scarto)) {
            std::fprintf(stderr, "cannot run %s\n", qPrintable(p));
            return 1;
        }
    }
    Tempi base, conTesto, prog;
    for (int i = 0; i < runs; ++i) {
        if (!esegui(vuoto, base) || !esegui(programma, prog) || !esegui(testo, conTesto)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }

    const double b = mediana(base.dipinto);
    const double p = mediana(prog.dipinto);
    const bool regge = p / b <= 1.5;
    std::printf("start-up to the first window on screen, platform %s (median of %d runs, taking turns)\n",
        qPrintable(platform), runs);
    riga("login window shown", p, "bare program, empty window", b,
        regge ? "  (target <= 1.5x: holds)" : "  (target <= 1.5x: MISSED)");
    riga("  processor time used by then", mediana(prog.processore), "", mediana(base.processore),
        "  (not slowed by a busy machine)");
    std::printf("%-34s %10.1f ms  (processor %.1f ms; the five other windows and the icon, built\n"
                "%-34s                after the login's first painting)\n",
        "  every window built", mediana(prog.pronto), mediana(prog.processorePronto), "");
    std::printf("%-34s %10.1f ms  | %-30s %10.1f ms\n", "  process start to exit", mediana(prog.uscita), "",
        mediana(base.uscita));
    riga("bare program, one label", mediana(conTesto.dipinto), "bare program, empty window", b,
        "  (the floor for any window with text)");
    riga("  processor time used by then", mediana(conTesto.processore), "", mediana(base.processore), "");
    riga("login window shown", p, "bare program, one label", mediana(conTesto.dipinto),
        "  (what the program adds to that floor)");
    return 0;
}
