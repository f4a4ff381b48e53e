#pragma once

// What the benchmarks share: a large diary written to a temporary folder, clocks, memory readings
// from /proc, and a line format that puts every figure beside its baseline.

#include "common/EditorFinto.h"
#include "data/Scheda.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace banco {

// A realistic sheet: the person's data, the weights, three of the five meals, a note.
inline TScheda scheda(int i)
{
    TScheda s;
    s[Paziente] = QStringLiteral("Rossi Mario");
    s[Sesso] = QStringLiteral("M");
    s[DataNasc] = QStringLiteral("01/03/1975");
    s[Statura] = QStringLiteral("175");
    s[Recapito] = QStringLiteral("0461 123456");
    s[Peso] = QStringLiteral("%1,%2").arg(70 + i % 20).arg(i % 100, 2, 10, QLatin1Char('0'));
    s[Data] = QStringLiteral("%1/%2/%3")
                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                  .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
                  .arg(1990 + i / 336);
    s[Obiettivo] = QStringLiteral("75,00");
    s[Differenza] = QStringLiteral("%1,%2").arg(i % 20 - 5).arg(i % 100, 2, 10, QLatin1Char('0'));
    s[Colazione_G1] = QStringLiteral("Caffè, due fette biscottate con marmellata, una spremuta d'arancia");
    s[Pranzo_G1] = QStringLiteral("Risotto alla milanese, insalata mista, una mela");
    s[Cena_G1] = QStringLiteral("Orata alla griglia con verdure, pane integrale");
    s[ColKcal_G1] = QStringLiteral("350");
    s[SpuKcal_G1] = QStringLiteral("0");
    s[PraKcal_G1] = QStringLiteral("700");
    s[MerKcal_G1] = QStringLiteral("0");
    s[CenKcal_G1] = QStringLiteral("600");
    s[TotKcal_G1] = QStringLiteral("1650");
    s[Attivita] = QStringLiteral("Camminata di 40 minuti");
    s[Girovita] = QStringLiteral("%1").arg(85 + i % 10);
    s[Note] = QStringLiteral("Nota del giorno %1").arg(i);
    return s;
}

// Writes a diary of n sheets and makes it durable, so that no later fsync of a benchmarked save
// has to carry the whole file's dirty pages.
inline bool scriviDiario(const QString& path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block;
    constexpr int kPerBlocco = 512;
    for (int i = 0; i < n; ++i) {
        block += CodificaScheda(scheda(i));
        if ((i + 1) % kPerBlocco == 0 || i + 1 == n) {
            if (f.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return f.flush() && ::fsync(f.handle()) == 0;
}

inline double secondi(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}
inline double millisecondi(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline long statoKb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// The peak of resident memory reached while a piece of work runs, above what was resident when
// it started. The kernel's high-water mark is reset first where it allows it (clear_refs 5).
class PiccoMemoria
{
public:
    PiccoMemoria()
    {
        // Memory freed by earlier work goes back to the system first, so that what this work
        // takes shows as a rise of the resident set instead of hiding in the allocator's free lists.
        ::malloc_trim(0);
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            m_azzerato = std::fputs("5", f) >= 0;
            m_azzerato = (std::fclose(f) == 0) && m_azzerato;
        }
        m_inizio = statoKb("VmRSS");
        m_hwmInizio = statoKb("VmHWM");
    }
    // MB (10^6 bytes) above the start at the peak.
    double piccoMb() const
    {
        const long hwm = statoKb("VmHWM");
        // Without a reset the mark may predate the work; then only a rise of the mark is seen.
        const long base = m_azzerato ? m_inizio : std::max(m_inizio, m_hwmInizio);
        return double(std::max(0L, hwm - base)) * 1024.0 / 1e6;
    }
    // MB still resident above the start.
    double restaMb() const { return double(statoKb("VmRSS") - m_inizio) * 1024.0 / 1e6; }
    bool affidabile() const { return m_azzerato || m_hwmInizio <= m_inizio; }

private:
    long m_inizio = 0;
    long m_hwmInizio = 0;
    bool m_azzerato = false;
};

// "name: value unit | baseline: value unit | ratio x", with the verdict when a target is given
// (obiettivo > 0).
inline void riga(
    const char* nome, double valore, const char* unita, const char* nomeBase, double base, double obiettivo = 0)
{
    const double r = base > 0 ? valore / base : 0;
    std::printf("%-34s %10.3f %-3s | %-30s %10.3f %-3s | ratio %7.2fx", nome, valore, unita, nomeBase, base, unita, r);
    if (obiettivo > 0)
        std::printf("  (target <= %.1fx: %s)", obiettivo, r <= obiettivo ? "holds" : "MISSED");
    std::printf("\n");
}

inline void limite(const char* nome, double valore, const char* unita, double massimo)
{
    std::printf("%-34s %10.3f %-3s | limit %10.3f %-3s %s\n", nome, valore, unita, massimo, unita,
        valore <= massimo ? "holds" : "MISSED");
}

// The editor as the list and export windows see it: the tests' double, named after the diary the
// benchmarks write.
struct EditorDiBanco : EditorFinto
{
    EditorDiBanco() { nome = QStringLiteral("Rossi Mario"); }
};

} // namespace banco
