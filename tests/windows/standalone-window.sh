#!/usr/bin/env bash
# Starts the Windows standalone program under wine and checks that it opens its window
# "NUVARO X" and keeps running: standalone-window.sh WINE_RUN STATE_DIR PROGRAM
set -uo pipefail
wine_run="$1" state="$2" program="$3"
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (scripts/build-windows.sh starts Xvfb)"; exit 1; }
command -v xwininfo >/dev/null || { echo "needs xwininfo (x11-utils)"; exit 1; }

# wine-run.sh makes its private prefix under TMPDIR, and wine its server socket there too:
# keep both where this script can stop them.
work="$(mktemp -d "${TMPDIR:-/tmp}/nvx-standalone.XXXXXX")"
TMPDIR="$work" "$wine_run" "$state" --own-home "$program" >"$work/program.log" 2>&1 &
runner=$!

wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver

stop()
{
    for prefix in "$work"/nvx-wine-home.*/prefix; do
        [ -d "$prefix" ] && TMPDIR="$work" WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null
    done
    for _ in $(seq 1 20); do
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.5
    done
    kill "$runner" 2>/dev/null
    wait "$runner" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT

window_up()
{
    xwininfo -root -tree 2>/dev/null | grep -q '^ *0x[0-9a-f]* "NUVARO X": '
}

# A first start makes the wine prefix, which takes a few seconds.
for _ in $(seq 1 120); do
    window_up && break
    kill -0 "$runner" 2>/dev/null || { echo "the program ended before showing its window"; cat "$work/program.log"; exit 1; }
    sleep 0.5
done
window_up || { echo "no window \"NUVARO X\" after 60 s"; exit 1; }

sleep 3
kill -0 "$runner" 2>/dev/null || { echo "the program ended after showing its window"; cat "$work/program.log"; exit 1; }
window_up || { echo "the window went away"; exit 1; }
echo "standalone window \"NUVARO X\" is up and the program runs"
