#!/usr/bin/env bash
# Drives the Linux standalone program as a user would, on a private display with a small window
# manager: switches to the ADVANCED page and back, opens and closes the sound menu, saves the
# current sound through "Salvar som" into a temporary home, steps to another sound, loads the
# saved one back from "MEUS SONS" and saves again, which must ask to replace the same file.
# The program must run throughout.  standalone-session.sh PROGRAM
set -uo pipefail
program="$1"
for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "needs $tool (packages xvfb, xdotool, x11-utils)"; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/nvx-session.XXXXXX")"
pids=()
stop()
{
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        kill "${pids[$i]}" 2>/dev/null
        wait "${pids[$i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop EXIT

# A display of our own, so that the keys and clicks reach only this program.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "the private display did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
if command -v openbox >/dev/null; then
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
fi

mkdir -p "$work/home"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_MUSIC_DIR HOME="$work/home" "$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

fail()
{
    echo "$1"
    echo "--- program output"; tail -20 "$work/program.log"
    exit 1
}
alive() { kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $1"; }

window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --name '^NUVARO X$' 2>/dev/null | head -1)"
    [ -n "$window" ] && break
    alive "before showing its window"
    sleep 0.5
done
[ -n "$window" ] || fail "no window \"NUVARO X\" after 60 s"
sleep 2

# The editor fills the window below its title bar, inside a 4-point border, scaled to its width.
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "wx=" $NF} /Absolute upper-left Y/ {print "wy=" $NF}
                                      /Width:/ {print "ww=" $NF} /Height:/ {print "wh=" $NF}')"
click()   # design-space point
{
    local x y
    x=$(awk -v wx="$wx" -v ww="$ww" -v px="$1" 'BEGIN { s = (ww - 8) / 1600; printf "%d", wx + 4 + px * s }')
    y=$(awk -v wy="$wy" -v wh="$wh" -v ww="$ww" -v py="$2" 'BEGIN { s = (ww - 8) / 1600; printf "%d", wy + wh - 4 - 1090 * s + py * s }')
    xdotool mousemove "$x" "$y" click 1
    sleep 0.6
}
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.15; done; sleep 0.5; }
# Waits until a window of that name is shown (count 1) or gone (count 0): JUCE names its popup
# menus "menu" and its dialogs after their titles.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
wait_for()
{
    for _ in $(seq 1 60); do
        if [ "$2" -eq 0 ]; then [ "$(windows "$1")" -eq 0 ] && return 0
        else [ "$(windows "$1")" -ge "$2" ] && return 0; fi
        alive "while waiting for \"$1\""
        sleep 0.25
    done
    fail "\"$1\": not $2 window(s) after 15 s"
}
sounds() { find "$work/home" -name '*.nuvaro' -type f | sort; }
# Opens the sound menu from BROWSE. A busy machine can lose a click on a window that is still
# settling, so an unanswered click is tried again after a few seconds.
open_menu()
{
    for _ in 1 2 3; do
        click "${browse[@]}"
        for _ in $(seq 1 24); do
            [ "$(windows '^menu$')" -ge 1 ] && return 0
            alive "while waiting for the sound menu"
            sleep 0.25
        done
    done
    fail "the sound menu did not open after three clicks on BROWSE"
}

advanced=(1456 56) browse=(1332 56) next_sound=(1215 55)

click "${advanced[@]}"; alive "after showing the ADVANCED page"
click "${advanced[@]}"; alive "after going back to the main page"
click "${advanced[@]}"; alive "after showing the ADVANCED page again"

open_menu; alive "after opening the sound menu"
keys Escape Escape; wait_for '^menu$' 0; alive "after closing the sound menu"

# "Salvar som..." follows the 13 categories (the empty MEUS SONS is skipped); Return saves
# under the current name.
open_menu
keys $(printf 'Down %.0s' $(seq 14)) Return
wait_for '^Salvar som$' 1; alive "after opening the save dialog"
keys Return; wait_for '^Salvar som$' 0; alive "after saving"
[ "$(sounds | wc -l)" -eq 1 ] || fail "saving made $(sounds | wc -l) sound files: $(sounds)"
saved="$(sounds)"
first="$(stat -c %Y.%s "$saved")"

click "${next_sound[@]}"; alive "after stepping to the next sound"

# MEUS SONS now holds the saved sound: load it back.
open_menu
keys $(printf 'Down %.0s' $(seq 14)) Right
wait_for '^menu$' 2
keys Return; wait_for '^menu$' 0; alive "after loading the saved sound"

# Saving again offers the loaded sound's name, so it asks to replace that same file.
sleep 1.1
open_menu
keys $(printf 'Down %.0s' $(seq 15)) Return
wait_for '^Salvar som$' 1
keys Return
sleep 0.5
wait_for '^Salvar som$' 1; alive "after saving again"     # the question whether to replace
keys Return
wait_for '^Salvar som$' 0; alive "after replacing the file"
sleep 0.5
[ "$(sounds)" = "$saved" ] || fail "the loaded sound was not the saved one: $(sounds)"
[ "$(stat -c %Y.%s "$saved")" != "$first" ] || fail "the saved sound was not written again"

sleep 1
alive "at the end"
echo "standalone session: pages, sound menu, save, load and save again; the program ran throughout"
