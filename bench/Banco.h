#pragma once

// What the benchmarks share: a large diary written to a temporary folder, clocks, memory readings
// from /proc, and a line format that puts every figure beside its baseline.

#include "common/Campioni.h"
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

namespace banco {

// A diary of n days of one person, made durable.
inline bool scriviDiario(const QString& path, int n)
{
    return campioni::scriviDiario(
        path, 0, n - 1, [](int i) -> TScheda { return campioni::Scheda().giorno(i); }, campioni::Scrittura::Durevole);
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
