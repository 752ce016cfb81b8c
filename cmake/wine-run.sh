#!/usr/bin/env bash
# Runs a Windows program under wine: wine-run.sh STATE_DIR [--own-home] PROGRAM [ARGS...]
# STATE_DIR holds the wine prefix shared by a build's test programs; its home
# folder lives there too, so no test writes into the real $HOME (a new prefix
# links the Windows Music and Documents folders to $HOME). --own-home runs the
# program in a new prefix under a temporary HOME, removed afterwards, and
# exports NVX_TEST_HOME (the Unix path of that HOME) to the program.
set -uo pipefail
state="$1"; shift

wine=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { wine="$candidate"; break; }
done
[ -n "$wine" ] || { echo "wine-run.sh: no wine64 found (install wine64)" >&2; exit 127; }
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver || echo wineserver)"

export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko install prompts: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

make_prefix()
{
    mkdir -p "$HOME"
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
}

if [ "${1:-}" = "--own-home" ]; then
    shift
    temp="$(mktemp -d "${TMPDIR:-/tmp}/nvx-wine-home.XXXXXX")"
    export HOME="$temp/home" WINEPREFIX="$temp/prefix" NVX_TEST_HOME="$temp/home"
    trap '"$wineserver" -k >/dev/null 2>&1; "$wineserver" -w >/dev/null 2>&1; rm -rf "$temp"' EXIT
    make_prefix
else
    mkdir -p "$state"
    export HOME="$state/home" WINEPREFIX="$state/prefix"
    # Test programs start in parallel: the first one makes the prefix, the others wait.
    exec 9>"$state/.lock"
    flock 9
    make_prefix
    flock -u 9
    exec 9>&-
fi

"$wine" "$@"
