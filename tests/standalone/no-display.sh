#!/usr/bin/env bash
# The Linux standalone program with no display it can use: it must say so in a sentence on
# standard error and exit with 1, not crash, hang or write its settings or user folder.
#   unset     DISPLAY is not set (JUCE alone would open ":0.0", which need not be the user's)
#   empty     DISPLAY is set to nothing
#   nothing   DISPLAY names a socket where no X server listens
#   refused   DISPLAY names a running X server that refuses the connection (no authorisation)
# no-display.sh PROGRAM
set -uo pipefail
program="$1"
for tool in Xvfb xauth mcookie timeout; do
    command -v "$tool" >/dev/null || { echo "needs $tool (packages xvfb, xauth, util-linux, coreutils)"; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/nvx-nodisplay.XXXXXX")"
server=""
stop()
{
    [ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    rm -rf "$work"
}
trap stop EXIT

# A server that admits only the holders of a cookie the program is not given.
: >"$work/server-cookies"
xauth -q -f "$work/server-cookies" add :0 . "$(mcookie)"
Xvfb -displayfd 3 -auth "$work/server-cookies" -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "the private display did not start"; cat "$work/xvfb.log"; exit 1; }
refused=":$(head -1 "$work/display")"
: >"$work/no-cookies"

# What the program left in its home besides caches (the X libraries' dconf cache, for one).
written() { find "$1" -mindepth 1 -not -path "$1/.cache" -not -path "$1/.cache/*"; }

failures=0
check()   # case, then DISPLAY's value (none: unset)
{
    local name="$1"
    local home="$work/home-$name"
    mkdir -p "$home"
    timeout 60 env -u DISPLAY -u XDG_CONFIG_HOME ${2+DISPLAY="$2"} XAUTHORITY="$work/no-cookies" HOME="$home" \
        "$program" >"$work/stdout" 2>"$work/stderr"
    local status=$?
    local message; message="$(cat "$work/stderr")"
    local problem=""
    if [ "$status" -eq 124 ]; then problem="still running after 60 s"
    elif [ "$status" -ge 128 ]; then problem="died of signal $((status - 128))"
    elif [ "$status" -ne 1 ]; then problem="exit status $status, not 1"
    elif ! grep -q '^Nuvaro X cannot show its window: .*DISPLAY.*\.$' <<<"$message"; then problem="no sentence on standard error"
    elif [ -n "$(written "$home")" ]; then problem="it wrote into its home: $(written "$home" | head -3)"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem"
        echo "--- standard error"; tail -5 "$work/stderr"
        failures=$((failures + 1))
    else
        echo "ok   $name: $(tail -1 <<<"$message")"
    fi
}

check unset
check empty ""
check nothing "$work/no-server:0"
check refused "$refused"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "standalone without a usable display: a sentence on standard error and exit status 1 each time"
