#!/usr/bin/env bash
# Installs what building and running Pesalibro needs on Debian 12, only when missing; with --test,
# also what only the tests need (scripts/test.sh asks for it, scripts/run.sh does not).
set -euo pipefail

# libqt6opengl6-dev is listed on its own: the charts module's CMake package needs
# Qt's OpenGL files, which qt6-base-dev only recommends, and recommendations are
# not installed here. patchelf lets the portable install point the Qt libraries it carries at
# each other (cmake/Portatile.cmake).
PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
    libgl1-mesa-dev libxkbcommon-dev zlib1g-dev patchelf
    fonts-liberation fonts-dejavu-core fontconfig
    xvfb xauth xdotool x11-utils imagemagick poppler-utils desktop-file-utils xdg-utils
    python3
)
# LibreOffice Calc opens the overview's CSV in tests/export/tst_csvlibreoffice.cpp.
TEST_PACKAGES=(libreoffice-calc-nogui)

case "${1:-}" in
    "") ;;
    --test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
    *)
        echo "usage: $0 [--test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
