#!/usr/bin/env bash
# Installs what is missing, builds the Release deliverables and starts the standalone program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
nvx_install_missing "${NVX_BUILD_PACKAGES[@]}" "${NVX_TEST_PACKAGES[@]}"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target NuvaroX_Standalone NuvaroX_VST3

exec "$build/processor/NuvaroX_artefacts/Release/Standalone/Nuvaro X" "$@"
