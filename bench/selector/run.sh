#!/bin/bash
# One page display of the mouse selector against mutool rendering the same page.
#
#   bench/selector/run.sh [BUILD_DIR] [RUNS]
#
# It first builds korvane-bench-selector in BUILD_DIR (default: build-rel beside bench/; a new one
# is configured as Release), which must be a Release or RelWithDebInfo build.
#
# On page 2 of samples/panel_sample.pdf (A3 landscape) it times, as whole processes and
# in alternating runs (RUNS each, default 9, after one warm-up run of each),
#   1. korvane-bench-selector: open, render at 100 dpi and Lanczos-3 resize to 680 high,
#      in bands on all cores, as the selector does;
#   2. mutool draw -q -r 100 -F pnm -o /dev/null: open and render the same page.
# It prints every run (with the selector's own split into open and display) and the
# medians. Target: the display (open, render, resample: what the selector does in the
# running program, whose start-up of Qt and exit are no part of it) takes at most 1.5
# times the whole mutool process; the ratio of the whole processes is printed too.
# Last, for information, one process showing the page RUNS times in a row, as the
# selector's page steps do, with the median of the displays after the first.
# Exit status: 0 target met, 3 target missed, 1 a failed run, 2 a usage or setup error.

set -u

name=selector
exe_path=calibration/bench_selector/korvane-bench-selector
. "$(dirname "$0")/../page_bench.sh"

pdf=$repo/samples/panel_sample.pdf
page=2

ours=()
shown=()
theirs=()
echo "page $page of $pdf, $runs runs each ($build_type build)"
time_us "$exe" "$pdf" "$page" >/dev/null
time_us mutool draw -q -r 100 -F pnm -o /dev/null "$pdf" "$page" >/dev/null
for ((i = 1; i <= runs; i++)); do
    t=$(time_us "$exe" "$pdf" "$page")
    split=$(cat "$scratch/out")
    m=$(time_us mutool draw -q -r 100 -F pnm -o /dev/null "$pdf" "$page")
    ours+=("$t")
    shown+=("$(echo "$split" | sed -n 's/.* total \([0-9.]*\) ms.*/\1/p' | awk '{ printf "%d", $1 * 1000 }')")
    theirs+=("$m")
    printf 'run %2d  selector %7s ms  mutool %7s ms   selector inside: %s\n' "$i" "$(as_ms "$t")" "$(as_ms "$m")" "$split"
done

ours_median=$(median "${ours[@]}")
shown_median=$(median "${shown[@]}")
theirs_median=$(median "${theirs[@]}")
process_ratio=$(awk -v a="$ours_median" -v b="$theirs_median" 'BEGIN { printf "%.2f", a / b }')
ratio=$(awk -v a="$shown_median" -v b="$theirs_median" 'BEGIN { printf "%.2f", a / b }')
echo "median  selector process $(as_ms "$ours_median") ms, its display $(as_ms "$shown_median") ms;" \
    "mutool $(as_ms "$theirs_median") ms"
echo "display / mutool $ratio (target <= 1.5); whole process / mutool $process_ratio"

"$exe" "$pdf" "$page" "$runs" >"$scratch/out" 2>/dev/null || die "failed: $exe $pdf $page $runs" 1
later=$(tail -n +2 "$scratch/out" | sed -n 's/.* total \([0-9.]*\) ms.*/\1/p')
if [ -n "$later" ]; then
    echo "in one process: first display $(sed -n '1s/.* total \([0-9.]*\) ms.*/\1/p' "$scratch/out") ms," \
        "median of the $((runs - 1)) later displays $(median $later) ms"
fi
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || exit 3
