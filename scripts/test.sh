#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless through CTest: first the normal
# build, then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
for preset in default asan; do
    echo "== $preset build =="
    bash scripts/build.sh "$preset"
    ctest --preset "$preset"
done
