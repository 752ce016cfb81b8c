#!/usr/bin/env bash
# Drives the Linux standalone program as a user would, on a private display with a small window
# manager: switches to the ADVANCED page and back, opens and closes the sound menu, saves the
# current sound through "Salvar som" into a temporary home, steps to another sound, loads the
# saved one back from "MEUS SONS" and saves again, which must ask to replace the same file.
# The program must run throughout.  standalone-session.sh PROGRAM
set -uo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
nvx_private_display session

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

nvx_window_geometry "$window"
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.15; done; sleep 0.5; }
# Waits until a window of that name is shown (count 1) or gone (count 0).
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
