#!/usr/bin/env bash
# Cross-builds the Windows x64 programs with MinGW-w64 into build/windows and,
# unless given --no-test, runs their tests under wine. Installs what is missing;
# the static codec prefix is built once from Debian's sources and cached in
# build/windows-deps, keyed on the source and compiler versions.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
source "$root/scripts/windows-codecs.sh"

run_tests=1
[ "${1:-}" = "--no-test" ] && run_tests=0

nvx_install_missing "${NVX_BUILD_PACKAGES[@]}" "${NVX_TEST_PACKAGES[@]}" "${NVX_WINDOWS_PACKAGES[@]}"
nvx_enable_deb_src

export NVX_TOOLCHAIN="$root/cmake/mingw-w64-x86_64.cmake"
export NVX_JOBS="${NVX_JOBS:-$(nproc)}"
key="$(nvx_codec_key)"
export NVX_PREFIX="$root/build/windows-deps/prefix-$key"
if [ ! -f "$NVX_PREFIX/.complete" ]; then
    echo "building the Windows codec prefix (build/windows-deps/prefix-$key)"
    started=$SECONDS
    nvx_build_codecs "$root/build/windows-deps/work"
    rm -rf "$root/build/windows-deps/work"
    touch "$NVX_PREFIX/.complete"
    echo "codec prefix built in $(( SECONDS - started )) s"
    # Older prefixes are never used again.
    find "$root/build/windows-deps" -mindepth 1 -maxdepth 1 -name 'prefix-*' ! -name "prefix-$key" -exec rm -rf {} +
fi

build="$root/build/windows"
# A configuration made against another prefix starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^NVX_WINDOWS_PREFIX:.*=$NVX_PREFIX\$" "$build/CMakeCache.txt"; then
    rm -f "$build/CMakeCache.txt"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$NVX_TOOLCHAIN" -DNVX_WINDOWS_PREFIX="$NVX_PREFIX" \
    -DJUCE_DIR="$(dirname "$(dpkg -L juce-modules-source | grep -m1 '/JUCEConfig.cmake$')")"
cmake --build "$build" --parallel "$NVX_JOBS"

[ "$run_tests" -eq 1 ] || exit 0

# The standalone's window test needs a display.
nvx_ensure_display

cd "$build"
ctest --output-on-failure --parallel "$NVX_JOBS" --timeout 600
