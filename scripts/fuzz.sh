#!/bin/sh
# Fuzzes every file reader of memories/ with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer, all targets in parallel (not part of CI).
#   scripts/fuzz.sh [seconds per target, default 300]
# Findings land in build-fuzz/findings/<target>/, logs in build-fuzz/logs/.
set -eu
seconds=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
targets="fuzz_project_quorvix fuzz_project_kelb fuzz_rt1 fuzz_dvr fuzz_testleads_cal fuzz_soundsys_cal fuzz_text_curve"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVIX_FUZZ=ON -DQUORVIX_SANITIZE=ON -DQUORVIX_TESTS=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j4 --target fuzz_seeds $targets

rm -rf "$build/seeds"
"$build/fuzz/fuzz_seeds" "$build/seeds"
mkdir -p "$build/logs"
rm -f "$build/logs/summary.txt"
for t in $targets; do
    mkdir -p "$build/corpus/$t" "$build/findings/$t"
    (
        start=$(date +%s)
        set +e
        "$build/fuzz/$t" "$build/corpus/$t" "$build/seeds/$t" -max_total_time="$seconds" \
            -artifact_prefix="$build/findings/$t/" -print_final_stats=1 >"$build/logs/$t.log" 2>&1
        rc=$?
        echo "$t: exit $rc after $(( $(date +%s) - start )) s" >>"$build/logs/summary.txt"
    ) &
done
wait
cat "$build/logs/summary.txt"
