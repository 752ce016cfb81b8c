#!/bin/sh
# Instructions per idle block (callgrind, a count the machine's load does not move) of each
# instance the peer bench hosts, timed alone, and where they go: JUCE's host, the plug-in's
# format wrapper (JUCE's VST3 or LV2 client) and NUVARO X's own processBlock; the peer (Debian's
# synthv1) through the same LV2 host. Takes some minutes: every instance is first played and
# left until its tails have ended.
#
#   bench/peer-idle-cost.sh [build folder, default build/test] [block sizes, default "1 16 512"]
set -eu
build=${1:-build/test}
sizes=${2:-1 16 512}
program="$build/bench/nvx_peer_bench"
[ -x "$program" ] || { echo "no $program: build target nvx_peer_bench" >&2; exit 1; }
cmake --build "$build" --target NuvaroXLv2_LV2 >/dev/null || echo "no LV2 build of ours: its rows stay empty" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions callgrind counted inside timedRun, and the inclusive count of a function in it.
count() {   # instance, block size
    QT_QPA_PLATFORM=offscreen NVX_PEER_ONLY="$1" NVX_PEER_IDLE_SIZES="$2" valgrind --tool=callgrind \
        --callgrind-out-file="$work/out" --toggle-collect='*timedRun*' "$program" 1 idle >/dev/null 2>"$work/log" || return 1
    callgrind_annotate --inclusive=yes "$work/out" >"$work/annotated" 2>/dev/null
}
inclusive() {   # function name as callgrind_annotate prints it (a fixed string)
    grep -F "$1" "$work/annotated" | grep -v "non-virtual thunk" | head -n 1 | awk '{ gsub (",", "", $1); print $1 + 0 }'
}

echo "Idle blocks, 48 kHz, sound 0 / the peer's default sound: instructions per block (callgrind);"
echo "the host's share includes the bench clearing its buffers, as any host does"
printf '%7s  %-12s %9s %9s %9s %9s\n' block instance total host wrapper "ours"
for size in $sizes; do
    blocks=$((24000 / size)); [ "$blocks" -ge 1 ] || blocks=1
    for who in "VST3" "LV2" "in process" "peer LV2"; do
        count "$who" "$size" || { printf '%7s  %-12s (not run: see %s)\n' "$size" "$who" "$work/log"; continue; }
        total=$(inclusive "timedRun(")
        case $who in
            VST3) inner=$(inclusive "juce::JuceVST3Component::process(") ;;
            LV2) inner=$(inclusive "juce::lv2_client::LV2PluginInstance::run(") ;;
            *) inner=$total ;;
        esac
        ours=$(inclusive "nvx::NuvaroProcessor::processBlock(")
        [ "$who" = "peer LV2" ] && ours=0
        echo "$size $blocks ${total:-0} ${inner:-0} ${ours:-0}" | awk -v who="$who" '{
            n = $2; total = $3 / n; inner = $4 / n; ours = $5 / n
            if (who == "peer LV2") printf "%7d  %-12s %9.0f %9s %9s %9s   (the whole peer, host included)\n", $1, who, total, "", "", ""
            else if (who == "in process") printf "%7d  %-12s %9.0f %9s %9s %9.0f\n", $1, who, total, "-", "-", ours
            else printf "%7d  %-12s %9.0f %9.0f %9.0f %9.0f\n", $1, who, total, total - inner, inner - ours, ours }'
    done
done
