#!/bin/sh
# Instructions inside NuvaroProcessor::processBlock per idle block, counted by callgrind (a
# count that does not move with the machine's load). Each size runs twice, with and without
# the idle blocks, so the warm-up before them cancels out.
#
#   bench/idle-block-cost.sh [build folder, default build/test] [factory sound, default 0]
set -eu
build=${1:-build/test}
sound=${2:-0}
driver="$build/bench/nvx_idle_blocks"
[ -x "$driver" ] || { echo "no $driver: build target nvx_idle_blocks" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

collected() {   # block size, idle blocks: instructions collected inside processBlock
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        --toggle-collect='nvx::NuvaroProcessor::processBlock(*' "$driver" "$1" "$2" "$sound" >/dev/null 2>"$work/log"
    sed -n 's/^summary: *//p; s/^totals: *//p' "$work/out" | head -n 1
}

blocks=200
echo "Idle block cost, sound $sound, 48 kHz (instructions inside processBlock, callgrind)"
for size in 1 16 32 512; do
    base=$(collected "$size" 0)
    with=$(collected "$size" "$blocks")
    echo "$size $base $with $blocks" | awk '{ printf "  %4d samples: %7.0f instructions per block\n", $1, ($3 - $2) / $4 }'
done
