# Sourced by test.sh: the checking builds after the normal Linux run, each in a build folder of
# its own. Every function fails (returns non-zero) on any sanitizer report or fuzz finding, and
# when it cannot run at all.

# Fuzzing time per target, in seconds; the targets run side by side.
NVX_FUZZ_SECONDS="${NVX_FUZZ_SECONDS:-25}"

# The whole Linux suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (GCC).
# A report aborts the test program (UBSan does not recover, LeakSanitizer runs at every exit).
# Only what ctest runs is built (the test programs and the deliverables they load or start).
nvx_sanitize_pass()
{
    local root="$1" build="$1/build/sanitize"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=ON -DNVX_SANITIZE=ON || return 1
    cmake --build "$build" --parallel "$NVX_JOBS" --target nvx_test_programs || return 1
    # The standalone session drives the program against timed waits: it runs alone, after the rest.
    (cd "$build" && export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
        && ctest --output-on-failure --parallel "$NVX_JOBS" --timeout 900 -E '^standalone_session$' \
        && ctest --output-on-failure --timeout 900 -R '^standalone_session$')
}

# Each libFuzzer target runs over its committed seeds and past findings, then fuzzes for a
# bounded time. New inputs go to a scratch corpus; a finding leaves its input in
# build/fuzz/findings/<target>/ (make it a regression in fuzz/regressions/<target>/).
# The targets are those fuzz/CMakeLists.txt lists; it writes their names to targets.txt.
nvx_fuzz_pass()
{
    local root="$1" build="$1/build/fuzz"
    if ! command -v clang++ >/dev/null 2>&1; then
        echo "clang++ not found (package clang): the fuzz targets cannot be built" >&2
        return 1
    fi
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=OFF -DNVX_FUZZ=ON || return 1
    cmake --build "$build" --parallel "$NVX_JOBS" --target nvx_fuzz_targets || return 1

    local targets=()
    mapfile -t targets <"$build/fuzz/targets.txt" || return 1
    if [ ${#targets[@]} -eq 0 ]; then
        echo "no fuzz targets in $build/fuzz/targets.txt" >&2
        return 1
    fi
    local target pids=() failed=0
    for target in "${targets[@]}"; do
        local work="$build/work/$target" findings="$build/findings/$target"
        rm -rf "$work" && mkdir -p "$work" "$findings" "$root/fuzz/regressions/$target"
        (cd "$build" && ASAN_OPTIONS="detect_leaks=1" "$build/fuzz/$target" "$work" \
            "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target" \
            -max_total_time="$NVX_FUZZ_SECONDS" -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
            -artifact_prefix="$findings/" -print_final_stats=1 >"$build/$target.log" 2>&1) &
        pids+=($!)
    done
    local i
    for i in "${!pids[@]}"; do
        target="${targets[$i]}"
        if wait "${pids[$i]}"; then
            echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" | grep -o '[0-9]*$') inputs, no finding"
        else
            failed=1
            echo "$target FOUND A FAULT; its log ($build/$target.log) ends:" >&2
            tail -60 "$build/$target.log" >&2
        fi
    done
    return "$failed"
}

# The thread-race test program built with ThreadSanitizer (GCC); any report fails it.
nvx_tsan_pass()
{
    local root="$1" build="$1/build/tsan"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNVX_BUILD_TESTS=ON -DNVX_TSAN=ON || return 1
    cmake --build "$build" --parallel "$NVX_JOBS" --target thread_race_tests || return 1
    (cd "$build" && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1${NVX_TSAN_SUPPRESSIONS:+:suppressions=$NVX_TSAN_SUPPRESSIONS}" \
        ctest --output-on-failure --timeout 900 -R '^ThreadRace\.')
}
