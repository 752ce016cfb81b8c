#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest: the Linux build
# first, then the checking builds (scripts/checks.sh: the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets, the thread-race test under ThreadSanitizer),
# then the Windows cross-build and its tests under wine.
#   --no-windows   skip the Windows cross-build (and what it installs: see the README)
#   --tsan         only the ThreadSanitizer build and its test
# NVX_JOBS sets the number of parallel jobs (default: the number of cores).
# Each pass prints its result and time as it ends. A failed pass does not stop the ones after
# it (a pass that needs it is reported as not run); the run then ends with exit status 1.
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

results=()
failed=0
passed=0     # whether the last pass passed
run_start=$SECONDS

# Runs one pass (a command) in a subshell that stops at its first failing step.
pass()
{
    local name="$1" start=$SECONDS rc
    shift
    echo "== $name"
    set +e
    ( set -e; "$@" )
    rc=$?
    set -e
    if [ "$rc" -eq 0 ]; then
        passed=1
        results+=("$name: passed in $(( SECONDS - start )) s")
    else
        passed=0
        failed=1
        results+=("$name: FAILED (exit status $rc) after $(( SECONDS - start )) s")
    fi
    echo "== ${results[-1]}"
}

not_run()
{
    results+=("$1: not run ($2)")
    echo "== ${results[-1]}"
}

finish()
{
    echo "== scripts/test.sh: $([ "$failed" -eq 0 ] && echo "all passed" || echo "FAILED") in $(( SECONDS - run_start )) s"
    printf '   %s\n' "${results[@]}"
    exit "$failed"
}

install_packages() { nvx_install_missing "${NVX_BUILD_PACKAGES[@]}" "${NVX_TEST_PACKAGES[@]}" "${NVX_CHECK_PACKAGES[@]}"; }
linux_build()
{
    cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=ON
    cmake --build "$root/build/test" --parallel "$NVX_JOBS"
}
linux_tests() { cd "$root/build/test" && ctest --output-on-failure --parallel "$NVX_JOBS" --timeout 600; }

pass "install" install_packages
if [ "$passed" -eq 0 ]; then
    not_run "every other pass" "nothing can be built without the packages"
    finish
fi
export NVX_JOBS="${NVX_JOBS:-$(nproc)}"

# Window tests need a display (in this shell: it ends with the script).
if ! nvx_ensure_display; then
    failed=1
    results+=("display: FAILED (no display and no private Xvfb)")
    not_run "every other pass" "the window tests need a display"
    finish
fi

if [ "$only_tsan" -eq 1 ]; then
    pass "thread sanitizer" nvx_tsan_pass "$root"
    finish
fi

pass "Linux build" linux_build
if [ "$passed" -eq 1 ]; then
    pass "Linux tests" linux_tests
else
    not_run "Linux tests" "the Linux build failed"
fi
pass "sanitizer build and tests" nvx_sanitize_pass "$root"
pass "fuzzing" nvx_fuzz_pass "$root"
pass "thread sanitizer" nvx_tsan_pass "$root"
if [ "$windows" -eq 1 ]; then
    pass "Windows build and tests" bash "$root/scripts/build-windows.sh"
else
    not_run "Windows build and tests" "--no-windows"
fi
finish
