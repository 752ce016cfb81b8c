#!/usr/bin/env bash
# Installs what is missing, builds the Release deliverables and starts the standalone program.
# NVX_JOBS sets the number of parallel jobs (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
nvx_install_missing "${NVX_BUILD_PACKAGES[@]}"

build="$root/build/release"
# The tests and benchmarks stay out, so no test package is needed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=OFF
cmake --build "$build" --parallel "${NVX_JOBS:-$(nproc)}" --target NuvaroX_Standalone NuvaroX_VST3

exec "$build/processor/NuvaroX_artefacts/Release/Standalone/Nuvaro X" "$@"
