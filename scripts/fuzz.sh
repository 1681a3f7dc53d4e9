#!/bin/sh
# Fuzzes every file reader of memories/ with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer (not part of CI).
#   scripts/fuzz.sh [seconds per target, default 300]
# FUZZ_JOBS bounds how many targets run at once (default: all of them) and
# the build's parallelism; FUZZ_TARGETS picks targets (default: all).
# Findings land in build-fuzz/findings/<target>/, logs in build-fuzz/logs/.
# Exits non-zero, naming each finding, when a target crashed, aborted, leaked
# or hung.
set -eu
seconds=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
targets=${FUZZ_TARGETS:-"fuzz_project_quorvix fuzz_project_kelb fuzz_rt1 fuzz_dvr fuzz_testleads_cal fuzz_soundsys_cal fuzz_text_curve"}
jobs=${FUZZ_JOBS:-7}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVIX_FUZZ=ON -DQUORVIX_SANITIZE=ON -DQUORVIX_TESTS=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j"$(( jobs < 4 ? jobs : 4 ))" --target fuzz_seeds $targets

rm -rf "$build/seeds"
"$build/fuzz/fuzz_seeds" "$build/seeds"
mkdir -p "$build/logs"
rm -f "$build/logs/summary.txt"
running=0
for t in $targets; do
    mkdir -p "$build/corpus/$t" "$build/findings/$t"
    (
        start=$(date +%s)
        set +e
        "$build/fuzz/$t" "$build/corpus/$t" "$build/seeds/$t" -max_total_time="$seconds" \
            -artifact_prefix="$build/findings/$t/" -print_final_stats=1 >"$build/logs/$t.log" 2>&1
        rc=$?
        echo "$rc" >"$build/logs/$t.rc"
        echo "$t: exit $rc after $(( $(date +%s) - start )) s" >>"$build/logs/summary.txt"
    ) &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait
cat "$build/logs/summary.txt"

found=0
for t in $targets; do
    [ "$(cat "$build/logs/$t.rc")" -eq 0 ] && continue
    found=1
    echo "$t found a fault (log: $build/logs/$t.log):" >&2
    grep -m 3 -E "what\(\)|ERROR:|SUMMARY:" "$build/logs/$t.log" | sed 's/^/    /' >&2 || true
    sed -n 's/.*Test unit written to /    input: /p' "$build/logs/$t.log" >&2
done
exit "$found"
