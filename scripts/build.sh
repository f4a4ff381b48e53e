#!/usr/bin/env bash
# Configures and builds Pesalibro (the executable and its password store land in build/).
#   scripts/build.sh [preset]    preset: default (build/) or asan (build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset"
