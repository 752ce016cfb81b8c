# Sourced by the scripts that drive the standalone program. nvx_private_display NAME checks the
# tools they need, makes the work folder "$work" (removed at exit, after every process listed in
# "pids" is ended, the last started first), and starts a display of its own on which Xvfb picks a
# free number, with openbox when it is installed, so that keys and clicks reach only the program
# under test; it exports DISPLAY.
nvx_private_display()
{
    local tool
    for tool in Xvfb xdotool xwininfo; do
        command -v "$tool" >/dev/null || { echo "needs $tool (packages xvfb, xdotool, x11-utils)"; exit 1; }
    done

    work="$(mktemp -d "${TMPDIR:-/tmp}/nvx-$1.XXXXXX")"
    pids=()
    trap nvx_end_private_display EXIT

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
}

nvx_end_private_display()
{
    local i
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        kill "${pids[$i]}" 2>/dev/null
        wait "${pids[$i]}" 2>/dev/null
    done
    rm -rf "$work"
}

# The editor fills the program's window below its title bar, inside a 4-point border, scaled to
# its width. nvx_window_geometry WINDOW reads where the window is (wx, wy, ww, wh); click X Y
# then clicks the design-space point (X, Y) of the editor in it.
nvx_window_geometry()
{
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "wx=" $NF} /Absolute upper-left Y/ {print "wy=" $NF}
                                     /Width:/ {print "ww=" $NF} /Height:/ {print "wh=" $NF}')"
}

click()
{
    local x y
    x=$(awk -v wx="$wx" -v ww="$ww" -v px="$1" 'BEGIN { s = (ww - 8) / 1600; printf "%d", wx + 4 + px * s }')
    y=$(awk -v wy="$wy" -v wh="$wh" -v ww="$ww" -v py="$2" 'BEGIN { s = (ww - 8) / 1600; printf "%d", wy + wh - 4 - 1090 * s + py * s }')
    xdotool mousemove "$x" "$y" click 1
    sleep 0.6
}

# How many shown windows have that name: JUCE names its popup menus "menu" and its dialogs after
# their titles.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
