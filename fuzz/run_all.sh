#!/bin/sh
# Builds the fuzz targets with clang (ASan, UBSan, libFuzzer) and runs each one in turn
# for SECONDS seconds on one core, starting from its seed corpus in fuzz/corpus/<target>,
# then prints the executions and findings of every target. Findings (crash-*, leak-*,
# timeout-*, oom-*) are kept in <build>/fuzz-findings/<target>/; new inputs go to
# <build>/fuzz-corpus/<target>/, never into the seeds.
#
#   fuzz/run_all.sh SECONDS [TARGET...]
#
# Targets: cad_text device_pattern pdf_engine settings_file sort_key word_grouping.
# Environment: KORVANE_FUZZ_BUILD (build folder, default build-fuzz), KORVANE_FUZZ_JOBS
# (compile jobs, default all cores). Exits with 1 when any target found something.
set -eu
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
    echo "usage: fuzz/run_all.sh SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
targets=${*:-cad_text device_pattern pdf_engine settings_file sort_key word_grouping}
build=${KORVANE_FUZZ_BUILD:-build-fuzz}
jobs=${KORVANE_FUZZ_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_BUILD_TESTS=OFF >/dev/null
for target in $targets; do
    cmake --build "$build" --target "fuzz_$target" --parallel "$jobs"
done

# Per-target limits: PDFs and settings files get room to grow; every input has a time
# bound, so a hang is a finding too.
options_for() {
    case $1 in
    pdf_engine) echo "-max_len=65536 -timeout=30 -rss_limit_mb=3072 -detect_leaks=0" ;;
    settings_file) echo "-max_len=65536 -timeout=10 -close_fd_mask=1" ;;
    *) echo "-max_len=4096 -timeout=10" ;;
    esac
}

# The PDF target's leak checks, at exit as well as per input, wait for the corpus pass.
asan_options_for() {
    case $1 in
    pdf_engine) echo "detect_leaks=0" ;;
    *) echo "" ;;
    esac
}

# MuPDF 1.21 leaks by design (see lsan.supp), and naming its leaks needs whole
# allocation stacks, which cost eight times the executions. So the PDF target fuzzes
# without leak checks, and then every input it kept is read once more with them.
leak_check_corpus() {
    ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
        "$build/fuzz/fuzz_$1" -runs=0 -detect_leaks=1 -max_len=65536 -artifact_prefix="$2/" \
        "$3" "fuzz/corpus/$1" >>"$4" 2>&1
}

summary=""
failed=0
for target in $targets; do
    corpus="$build/fuzz-corpus/$target"
    findings="$build/fuzz-findings/$target"
    log="$build/fuzz-logs/$target.log"
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    echo "fuzz_$target: ${seconds}s, log $log"
    start=$(date +%s)
    status=0
    # shellcheck disable=SC2046 # the options are separate words
    ASAN_OPTIONS=$(asan_options_for "$target") \
        "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" $(options_for "$target") \
        "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    elapsed=$(($(date +%s) - start))
    if [ "$target" = pdf_engine ] && [ "$status" -eq 0 ]; then
        leak_check_corpus "$target" "$findings" "$corpus" "$log" || status=$?
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ -z "$runs" ]; then
        runs=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    fi
    found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | wc -l)
    if [ "$found" -gt 0 ] || [ "$status" -ne 0 ]; then
        failed=1
    fi
    summary="$summary$(printf '%-16s %12s %8s %9s %7s' "$target" "${runs:-?}" "$elapsed" "$found" "$status")
"
done

printf '\n%-16s %12s %8s %9s %7s\n' target executions seconds findings status
printf '%s' "$summary"
exit $failed
