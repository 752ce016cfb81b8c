#!/usr/bin/env bash
# The Linux standalone program keeps its work when it is ended without its window being closed.
# For each way of ending it, in a temporary home on a private display: start it, store the sound
# into memory 6 and step to the next sound, end it; the settings file must hold that state
# ("filterState" in ~/.config/NUVARO X.settings), and a second start must give it back (ended
# again, it writes the same state).
#   TERM, INT, HUP  the signal is sent at once: the program saves, quits and exits with 0.
#   KILL            a crash: the state reaches the file by itself shortly after the change.
#   TERM+dialog     SIGTERM while the "Salvar som" dialog is open.
# And started with SIGHUP ignored (nohup), SIGHUP leaves it running.
# state-on-quit.sh PROGRAM
set -uo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
nvx_private_display quit

failures=0
fail()
{
    echo "FAIL $case: $1"
    echo "--- program output"; tail -20 "$work/program.log"
    failures=$((failures + 1))
}

# The state in the settings file of a home, as the processor's XML text: JUCE's base64 variant
# ("<bytes>.<chars>", 6 bits a character, lowest bits first) of an 8-byte header and the text.
state_of()
{
    local settings="$1/.config/NUVARO X.settings"
    [ -f "$settings" ] || return 0
    grep -o 'name="filterState" val="[^"]*"' "$settings" | sed 's/.* val="//; s/"$//' |
        LC_ALL=C awk '
            BEGIN { table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+" }
            {
                split ($0, part, "."); total = part[1] + 0; chars = substr ($0, length (part[1]) + 2)
                acc = 0; bits = 0; made = 0
                for (i = 1; i <= length (chars) && made < total; ++i) {
                    acc += (index (table, substr (chars, i, 1)) - 1) * 2 ^ bits; bits += 6
                    while (bits >= 8 && made < total) {
                        byte = acc % 256; acc = int (acc / 256); bits -= 8; ++made
                        if (made > 8) { if (byte == 0) exit; printf "%c", byte }
                    }
                }
            }'
}
# Whether two states hold the same sound, memories and indices: every attribute in the same order,
# numbers equal to a few float steps (a parameter read back through its range can move by one).
same_state()
{
    paste -d '\n' <(grep -o '[A-Za-z0-9_]*="[^"]*"' <<<"$1") <(grep -o '[A-Za-z0-9_]*="[^"]*"' <<<"$2") |
        awk 'function number(v) { return v ~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/ }
             NR % 2 == 1 { first = $0; next }
             {
                 if (first == "" || $0 == "") { bad = 1; exit }    # one holds more than the other
                 if (first == $0) next
                 split (first, a, "\""); split ($0, b, "\"")
                 if (a[1] != b[1] || ! number(a[2]) || ! number(b[2])) { bad = 1; exit }
                 d = a[2] - b[2]; m = a[2] < 0 ? -a[2] : a[2]
                 if ((d < 0 ? -d : d) > 1e-5 * (m > 1 ? m : 1)) { bad = 1; exit }
             }
             END { exit bad }'
}
factory_of() { grep -o '<NUVAROX [^>]*' <<<"$1" | grep -o ' factory="[^"]*"' | head -1; }
has_memory_6() { grep -q '<SOUND [^>]*slot="5"' <<<"$1"; }

program_pid=""
start()
{
    # Signals the test shell ignores for its background jobs are set back for the program.
    local home="$1"; shift
    env --default-signal=INT,HUP,TERM "$@" -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_MUSIC_DIR HOME="$home" \
        "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=($program_pid)
    window=""
    for _ in $(seq 1 120); do
        window="$(xdotool search --onlyvisible --name '^NUVARO X$' 2>/dev/null | head -1)"
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || { fail "the program ended before showing its window"; return 1; }
        sleep 0.5
    done
    [ -n "$window" ] || { fail "no window \"NUVARO X\" after 60 s"; return 1; }
    sleep 2
    nvx_window_geometry "$window"
}
# Opens "Salvar som" through the sound menu (BROWSE, then the entry after the 13 categories). A
# busy machine can lose a click on a window that is still settling: an unanswered one is repeated.
open_save_dialog()
{
    local tries
    for tries in 1 2 3; do
        click "${browse[@]}"
        for _ in $(seq 1 24); do [ "$(windows '^menu$')" -ge 1 ] && break 2; sleep 0.25; done
    done
    [ "$(windows '^menu$')" -ge 1 ] || { fail "the sound menu did not open"; return 1; }
    for _ in $(seq 14); do xdotool key Down; sleep 0.15; done
    xdotool key Return
    for _ in $(seq 1 60); do [ "$(windows '^Salvar som$')" -ge 1 ] && return 0; sleep 0.25; done
    fail "no \"Salvar som\" dialog"
    return 1
}
# Ends the program with the signal and gives its exit status (128 + n for a death by signal n).
end_with()
{
    kill -s "$1" "$program_pid"
    # (bash's notice of a job killed by a signal goes where this loop's errors go)
    for _ in $(seq 1 120); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.25
    done 2>/dev/null
    if kill -0 "$program_pid" 2>/dev/null; then
        fail "still running 30 s after SIG$1"
        kill -KILL "$program_pid"
    fi
    { wait "$program_pid"; } 2>/dev/null
}

save=(994 563) memory_6=(822 635) next_sound=(1215 55) browse=(1332 56)

# A fresh start ended at once writes the state it began with.
case=fresh
mkdir -p "$work/home-fresh"
start "$work/home-fresh" || exit 1
end_with TERM
fresh="$(state_of "$work/home-fresh")"
[ -n "$(factory_of "$fresh")" ] || { fail "no state with a sound after SIGTERM: ${fresh:0:200}"; exit 1; }

# One case in a home of its own: 0 when it passed, 1 when it failed, 2 when the saved state
# lacks memory 6 or the next sound: a click that a busy machine lost or took too late, or, when
# that happens every time, a fault.
run_case()
{
    local home="$work/home-$case-$attempt"
    mkdir -p "$home"
    local settings="$home/.config/NUVARO X.settings" expected=0 status

    start "$home" || return 1
    click "${save[@]}"; click "${memory_6[@]}"
    click "${next_sound[@]}"
    if [ "$case" = TERM+dialog ]; then
        # A modal dialog is closed on the way out.
        open_save_dialog || return 1
    elif [ "$signal" = KILL ]; then
        for _ in $(seq 1 60); do
            changed="$(state_of "$home")"
            has_memory_6 "$changed" && [ "$(factory_of "$changed")" != "$(factory_of "$fresh")" ] && break
            sleep 0.25
        done
        expected=$((128 + 9))
    else
        # Within a second of the last change the state cannot have reached the file by itself
        # (it waits for a change to hold still from one check to the next): whatever the file
        # holds after the signal, the signal's own save wrote.
        sleep 0.3
        [ -e "$settings" ] && { fail "the settings file was written before the signal; its save is untested"; return 1; }
    fi
    end_with "$signal"; status=$?
    [ "$status" -eq "$expected" ] || { fail "exit status $status after SIG$signal, not $expected"; return 1; }

    saved="$(state_of "$home")"
    [ -n "$(factory_of "$saved")" ] || { fail "no state with a sound in the settings file: ${saved:0:200}"; return 1; }
    has_memory_6 "$saved" && [ "$(factory_of "$saved")" != "$(factory_of "$fresh")" ] || return 2

    # Started again, it has the saved state: ended the same way (after a crash, by SIGTERM), it
    # writes that state again.
    start "$home" || return 1
    if [ "$signal" = KILL ]; then end_with TERM; else end_with "$signal"; fi
    again="$(state_of "$home")"
    same_state "$saved" "$again" ||
        { fail "the second start did not give the saved state back: $(factory_of "$again"), not $(factory_of "$saved")"; return 1; }
    return 0
}

# Each case: the signal, and what is open when it comes.
for case in TERM INT HUP KILL TERM+dialog; do
    signal="${case%+*}"
    for attempt in 1 2 3; do
        run_case; result=$?
        [ "$result" -eq 2 ] || break
        echo "note $case: memory 6 or the next sound missing from the saved state; trying again"
    done
    case "$result" in
        0) echo "ok   $case: the changed sound and memory 6 were saved and came back" ;;
        2) fail "memory 6 or the next sound missing from the saved state in three tries ($(factory_of "$saved"))" ;;
    esac
done

# Started with SIGHUP ignored (nohup), it keeps running when its terminal goes.
case=nohup
mkdir -p "$work/home-nohup"
before=$failures
if start "$work/home-nohup" --ignore-signal=HUP; then
    kill -s HUP "$program_pid"
    sleep 2
    if kill -0 "$program_pid" 2>/dev/null; then
        end_with TERM; status=$?
        [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM, not 0"
    else
        fail "SIGHUP ended it although it was started with SIGHUP ignored"
    fi
fi
[ "$failures" -eq "$before" ] && echo "ok   nohup: SIGHUP ignored at start stays ignored"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "standalone state on quit: kept through SIGTERM, SIGINT, SIGHUP, a crash (SIGKILL) and SIGTERM with a dialog open"
