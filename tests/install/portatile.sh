#!/usr/bin/env bash
# The release archive on a machine without Qt: packs the portable folder with cpack, unpacks it,
# and in a mount namespace that hides the system's Qt libraries, Qt plugins, Qt translations and
# every font folder, checks that the program and every carried library and plugin take nothing
# from a hidden place and every carried library from the folder, and drives the program under
# Xvfb: the login (the same to the pixel as with the system's fonts in sight), a new diary,
# opening it, saving a sheet.
#
#   portatile.sh <build dir> <cpack> <archive name>
#
# Exit status 0 when all passed, 1 when something failed, 77 (skipped) when the machine does not
# permit a mount namespace or lacks a tool.
set -euo pipefail
SALTA=77
qui="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "--dentro" ]; then
    # In the namespace: hide, check the libraries, drive the program.
    cartella="$2" lavoro="$3" display="$4"
    mkdir -p "$lavoro/vuota"
    : > "$lavoro/vuoto"
    while IFS= read -r nascosto; do
        if [ -d "$nascosto" ]; then
            mount --bind "$lavoro/vuota" "$nascosto"
        else
            mount --bind "$lavoro/vuoto" "$nascosto"
        fi
    done < "$lavoro/nascosti"
    if [ -s /usr/lib/x86_64-linux-gnu/libQt6Core.so.6 ] || [ -n "$(ls -A /usr/share/fonts)" ]; then
        echo "FAILED: the system's Qt or fonts are still visible in the namespace"
        exit 1
    fi
    if command -v fc-list > /dev/null && [ -n "$(HOME="$lavoro" fc-list)" ]; then
        echo "FAILED: fontconfig still finds fonts in the namespace:"
        HOME="$lavoro" fc-list | head
        exit 1
    fi

    # What the folder carries besides Qt, as cmake/Portatile.cmake chooses it.
    portati='^lib(Qt6[A-Za-z]+|icu(uc|i18n|data)|double-conversion|pcre2-16|md4c|b2|xkbcommon-x11|xcb-(icccm|image|keysyms|render-util|util|cursor))\.so'
    errori=0
    while IFS= read -r -d '' f; do
        if ! out="$(ldd "$f" 2>&1)"; then
            echo "FAILED: ldd ${f#"$cartella"/}: $out"
            errori=1
            continue
        fi
        if grep -q 'not found' <<< "$out"; then
            echo "FAILED: ${f#"$cartella"/} needs what is not there:"
            grep 'not found' <<< "$out"
            errori=1
        fi
        while IFS= read -r nascosto; do
            if grep -qF "=> $nascosto" <<< "$out"; then
                echo "FAILED: ${f#"$cartella"/} loads the hidden $nascosto"
                errori=1
            fi
        done < "$lavoro/nascosti"
        # A library the folder must carry is taken from the folder, hidden on the system or not.
        while IFS= read -r riga; do
            [[ "$riga" =~ ^[[:space:]]*([^ ]+)\ =\>\ (.*)\ \(0x[0-9a-f]+\)$ ]] || continue
            nome="${BASH_REMATCH[1]}" percorso="${BASH_REMATCH[2]}"
            if [[ "$nome" =~ $portati ]] && [ "$(realpath "$percorso")" != "$cartella/lib/$nome" ]; then
                echo "FAILED: ${f#"$cartella"/} takes $nome from $percorso, not from the folder"
                errori=1
            fi
        done < <(grep '=>' <<< "$out")
    done < <(find "$cartella/pesalibro" "$cartella/lib" "$cartella/plugins" -type f \
                  \( -name pesalibro -o -name '*.so*' \) -print0)
    [ "$errori" -eq 0 ] || exit 1
    echo "ldd: the executable, $(ls "$cartella/lib" | wc -l) libraries and $(find "$cartella/plugins" -name '*.so' | wc -l) plugins resolve nothing hidden"

    exec python3 "$qui/portatile.py" --cartella "$cartella" --display "$display" --lavoro "$lavoro/nascosti-run" \
        --login "$lavoro/login-sistema"
fi

build="$1" cpack="$2" nome="$3"
salta() { echo "SKIPPED: $*"; exit $SALTA; }
[ "$(id -u)" -eq 0 ] || salta "hiding the system's Qt needs a mount namespace, and that needs root"
unshare -m true 2> /dev/null || salta "this machine does not permit a mount namespace (unshare -m)"
for t in Xvfb xdotool import compare python3 ldd readelf tar; do
    command -v "$t" > /dev/null || salta "the test needs $t (scripts/install-deps.sh installs it)"
done

lavoro="$(mktemp -d /tmp/pesalibro-portatile.XXXXXX)"
xvfb=""
fine() {
    [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
    rm -rf "$lavoro"
}
trap fine EXIT

# The archive, as a release gives it.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$lavoro/pacchetto" > "$lavoro/cpack.log" 2>&1; then
    cat "$lavoro/cpack.log"
    echo "FAILED: cpack"
    exit 1
fi
archivio="$lavoro/pacchetto/$nome.tar.gz"
[ -f "$archivio" ] || { ls "$lavoro/pacchetto"; echo "FAILED: no $nome.tar.gz"; exit 1; }
echo "archive: $nome.tar.gz, $(du -k "$archivio" | cut -f1) KiB"

# Unpacked on the stick, where a path may have spaces.
mkdir -p "$lavoro/chiavetta USB"
tar -xzf "$archivio" -C "$lavoro/chiavetta USB"
cartella="$(realpath "$lavoro/chiavetta USB/Pesalibro")"
[ -x "$cartella/pesalibro" ] || { echo "FAILED: the archive has no Pesalibro/pesalibro"; exit 1; }
runpath="$(readelf -d "$cartella/pesalibro" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
[ "$runpath" = '$ORIGIN/lib' ] || { echo "FAILED: the executable's RUNPATH is '$runpath'"; exit 1; }
for f in qt.conf dcloq384.itv Guida.pdf translations/qtbase_it.qm licenses/LGPL-3.txt licenses/GPL-3.txt \
         fonts/LiberationSans-Regular.ttf fonts/LiberationMono-Regular.ttf fonts/DejaVuSans.ttf \
         plugins/platforms/libqxcb.so plugins/platforms/libqoffscreen.so plugins/imageformats/libqsvg.so \
         plugins/iconengines/libqsvgicon.so plugins/printsupport/libcupsprintersupport.so; do
    [ -s "$cartella/$f" ] || { echo "FAILED: the folder has no $f"; exit 1; }
done

# What the namespace hides: Qt's folders, the fonts, and every Qt library of the system. The other
# carried libraries stay visible, as the X tools driving the program need some of them (ImageMagick
# needs ICU): the check of ldd below proves they too are taken from the folder.
{
    for d in /usr/lib/x86_64-linux-gnu/qt6 /usr/lib/qt6 /usr/share/qt6 /usr/share/fonts /usr/local/share/fonts \
             /var/cache/fontconfig; do
        [ -d "$d" ] && echo "$d"
    done
    ldconfig -p | awk '$1 ~ /^libQt6/ { print $NF }' | while IFS= read -r p; do
        echo "$p"
        readlink -f "$p"
    done
} | sort -u > "$lavoro/nascosti"
grep -q 'libQt6Core' "$lavoro/nascosti" || { echo "FAILED: the system's libQt6Core was not found to hide"; exit 1; }
echo "hidden: $(wc -l < "$lavoro/nascosti") folders and files"

# The X server starts before the fonts are hidden: its own core fonts are not the program's.
exec 3> "$lavoro/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$lavoro/display" ] && break
    sleep 0.1
done
[ -s "$lavoro/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
display=":$(head -n1 "$lavoro/display")"

# The login window as it looks with the system's fonts in sight, to compare with the namespace's.
python3 "$qui/portatile.py" --cartella "$cartella" --display "$display" --lavoro "$lavoro/sistema-run" \
    --login "$lavoro/login-sistema" --solo-login
[ -s "$lavoro/login-sistema-0.png" ] || { echo "FAILED: no picture of the login window"; exit 1; }

unshare -m --propagation private -- bash "$0" --dentro "$cartella" "$lavoro" "$display"
