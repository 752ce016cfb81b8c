#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest: the Linux build
# first, then the Windows cross-build and its tests under wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
nvx_install_missing "${NVX_BUILD_PACKAGES[@]}" "${NVX_TEST_PACKAGES[@]}"

build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

# Window tests need a display.
nvx_ensure_display

start=$SECONDS
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
linux=$(( SECONDS - start ))

start=$SECONDS
bash "$root/scripts/build-windows.sh"
echo "Linux tests: ${linux} s; Windows build and tests: $(( SECONDS - start )) s"
