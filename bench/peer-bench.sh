#!/bin/sh
# NUVARO X (its VST3, and its LV2, built here first) beside Debian's synthv1
# (apt-get install synthv1-lv2) in one run, pinned to one core (taskset), with the machine's
# load before and after. Arguments go to nvx_peer_bench ([runs] [first-last | list | idle]);
# NVX_BEFORE_VST3=<bundle> adds an earlier build to the same run, NVX_PEER_LIST=1 prints every
# sound's figures.
#
#   bench/peer-bench.sh [build folder, default build/test] [core, default 2] [runs] [first-last | list | idle]
set -eu
build=${1:-build/test}
core=${2:-2}
shift 2 2>/dev/null || shift $#
program="$build/bench/nvx_peer_bench"
[ -x "$program" ] || { echo "no $program: build target nvx_peer_bench" >&2; exit 1; }
# The LV2 build of ours, which meets the same host code as the peer (never built by default).
cmake --build "$build" --target NuvaroXLv2_LV2 >/dev/null || echo "no LV2 build of ours: timing the VST3 alone" >&2
[ -d /usr/lib/lv2/synthv1.lv2 ] || { echo "the peer is missing: apt-get install synthv1-lv2" >&2; exit 1; }
echo "load before: $(uptime)"
# synthv1 is a Qt program: its library starts Qt, which needs no display this way.
QT_QPA_PLATFORM=offscreen taskset -c "$core" "$program" "$@" 2>/dev/null
echo "load after: $(uptime)"
