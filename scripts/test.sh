#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest: the Linux build
# first, then the checking builds (scripts/checks.sh: the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets, the thread-race test under ThreadSanitizer),
# then the Windows cross-build and its tests under wine.
#   --no-windows   skip the Windows cross-build (and what it installs: see the README)
#   --tsan         only the ThreadSanitizer build and its test
# NVX_JOBS sets the number of parallel jobs (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/checks.sh"

windows=1
only_tsan=0
for arg in "$@"; do
    case "$arg" in
        --no-windows) windows=0 ;;
        --tsan) only_tsan=1 ;;
        *) echo "usage: scripts/test.sh [--no-windows] [--tsan]" >&2; exit 2 ;;
    esac
done

nvx_install_missing "${NVX_BUILD_PACKAGES[@]}" "${NVX_TEST_PACKAGES[@]}" "${NVX_CHECK_PACKAGES[@]}"
export NVX_JOBS="${NVX_JOBS:-$(nproc)}"

# Window tests need a display.
nvx_ensure_display

if [ "$only_tsan" -eq 1 ]; then
    nvx_tsan_pass "$root"
    exit 0
fi

build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=ON
cmake --build "$build" --parallel "$NVX_JOBS"

start=$SECONDS
(cd "$build" && ctest --output-on-failure --parallel "$NVX_JOBS" --timeout 600)
linux=$(( SECONDS - start ))

start=$SECONDS
nvx_sanitize_pass "$root"
sanitize=$(( SECONDS - start ))

start=$SECONDS
nvx_fuzz_pass "$root"
fuzz=$(( SECONDS - start ))

start=$SECONDS
nvx_tsan_pass "$root"
tsan=$(( SECONDS - start ))
checks="Linux tests: ${linux} s; sanitizer build and tests: ${sanitize} s; fuzzing: ${fuzz} s; thread sanitizer: ${tsan} s"

if [ "$windows" -eq 0 ]; then
    echo "$checks; Windows cross-build skipped (--no-windows)"
    exit 0
fi
start=$SECONDS
bash "$root/scripts/build-windows.sh"
echo "$checks; Windows build and tests: $(( SECONDS - start )) s"
