#!/bin/sh
# Runs a test program with the rights of an ordinary user, so that a read-only folder really
# refuses writes. Started by root, the program runs as the user nobody; where that is not
# possible the test is skipped (exit code 77) with the reason.
#   senza_privilegi.sh <test program> [arguments...]
exe=$1
shift
if [ ! -x "$exe" ]; then
    echo "senza_privilegi.sh: $exe is missing or not executable" >&2
    exit 1
fi
export HOME=/tmp TMPDIR=/tmp
unset XDG_RUNTIME_DIR

if [ "$(id -u 2>/dev/null)" != 0 ]; then
    exec "$exe" "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
    echo "SKIP: setpriv (util-linux) is missing: cannot leave the superuser's rights for the read-only cases"
    exit 77
fi
drop="setpriv --reuid=nobody --regid=nogroup --clear-groups"
if ! $drop test -x "$exe"; then
    echo "SKIP: the user nobody cannot run $exe (a folder on its path is closed to other users)"
    exit 77
fi
exec $drop "$exe" "$@"
