#!/usr/bin/env bash
# Builds the benchmarks and runs all eight, each figure beside a baseline measured in the same run.
#   scripts/bench.sh [build folder] [sheets]     (default: build/ and 100000)
# The diaries are written to the temporary folder (some 0.5 GB at the default size) and removed.
# Figures depend on what else the machine is doing: the load average is printed with them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
sheets="${2:-100000}"

if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPESALIBRO_BUILD_BENCH=ON > /dev/null
else
    cmake -S . -B "$dir" -DPESALIBRO_BUILD_BENCH=ON > /dev/null
fi
if ! out="$(cmake --build "$dir" -j 2 --target bench_archivio bench_elenco bench_diario bench_esporta bench_stampa \
    bench_avvio bench_andamento bench_panoramica 2>&1)"; then
    echo "$out"
    exit 1
fi

runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
export QT_LOGGING_RULES="qt.qpa.*=false"
b="$dir/bench"
# The offscreen platform says it cannot pass size hints on: nothing to do with the figures.
run() { "$@" 2>&1 | grep -v 'propagateSizeHints'; }

echo "== machine"
echo "date:      $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "nproc:     $(nproc)"
echo "cpu:       $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "memory:    $(free -m | awk '/^Mem:/ {print $2 " MB"}')"
echo "kernel:    $(uname -r)"
echo "qt:        $(qtpaths6 --qt-version 2>/dev/null || echo unknown)"
echo "build:     $(grep -m1 '^CMAKE_BUILD_TYPE' "$dir/CMakeCache.txt" | cut -d= -f2)"
echo "load:      $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== 1. read and decode the whole diary"
run "$b/bench_archivio" "$sheets"
echo
echo "== 2. record list: fill and search"
run "$b/bench_elenco" "$sheets"
echo
echo "== 3. editor operations"
run "$b/bench_diario" "$sheets"
echo
echo "== 4. export"
run "$b/bench_esporta" "$sheets"
echo
echo "== 5. printed list to PDF"
run "$b/bench_stampa" "$sheets"
echo
echo "== 6. start-up"
run "$b/bench_avvio"
if command -v xvfb-run > /dev/null; then
    unset QT_QPA_PLATFORM
    run xvfb-run -a "$b/bench_avvio"
fi
echo
echo "== 7. trend window"
QT_QPA_PLATFORM=offscreen run "$b/bench_andamento" 2000 "$sheets"
echo
echo "== 8. overview of the diaries"
QT_QPA_PLATFORM=offscreen run "$b/bench_panoramica" 1000 1000
echo
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
