#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest: the Linux build
# first, then the Windows cross-build and its tests under wine.
#   --no-windows   skip the Windows cross-build (and what it installs: see the README)
# NVX_JOBS sets the number of parallel jobs (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"

windows=1
for arg in "$@"; do
    case "$arg" in
        --no-windows) windows=0 ;;
        *) echo "usage: scripts/test.sh [--no-windows]" >&2; exit 2 ;;
    esac
done

nvx_install_missing "${NVX_BUILD_PACKAGES[@]}" "${NVX_TEST_PACKAGES[@]}"

export NVX_JOBS="${NVX_JOBS:-$(nproc)}"
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=ON
cmake --build "$build" --parallel "$NVX_JOBS"

# Window tests need a display.
nvx_ensure_display

start=$SECONDS
(cd "$build" && ctest --output-on-failure --parallel "$NVX_JOBS" --timeout 600)
linux=$(( SECONDS - start ))

if [ "$windows" -eq 0 ]; then
    echo "Linux tests: ${linux} s; Windows cross-build skipped (--no-windows)"
    exit 0
fi
start=$SECONDS
bash "$root/scripts/build-windows.sh"
echo "Linux tests: ${linux} s; Windows build and tests: $(( SECONDS - start )) s"
