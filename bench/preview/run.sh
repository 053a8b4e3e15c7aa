#!/bin/bash
# The rendering half of one preview command against mutool rendering the same page.
#
#   bench/preview/run.sh [BUILD_DIR] [RUNS]
#
# It first builds korvane-bench-preview in BUILD_DIR (default: build-rel beside bench/; a new one
# is configured as Release), which must be a Release or RelWithDebInfo build.
#
# On page 2 of samples/panel_sample.pdf (A3 landscape), with the profile of
# samples/korvane_settings.json (both areas), it times, as whole processes and in
# alternating runs (RUNS each, default 9, after one warm-up run of each),
#   1. korvane-bench-preview: open, render at 100 dpi, words, both areas' passes, spotlight;
#   2. mutool draw -q -r 100 -F pnm -o /dev/null: open and render the same page.
# It prints every run (with the preview's own time inside its process), both medians
# and their ratio. Target: the preview takes at most 2 times mutool's time.
# Exit status: 0 target met, 3 target missed, 1 a failed run, 2 a usage or setup error.

set -u

name=preview
exe_path=preview/bench_preview/korvane-bench-preview
. "$(dirname "$0")/../page_bench.sh"

pdf=$repo/samples/panel_sample.pdf
settings=$repo/samples/korvane_settings.json
page=2

ours=()
theirs=()
echo "page $page of $pdf, $runs runs each ($build_type build)"
time_us "$exe" "$pdf" "$page" "$settings" >/dev/null
time_us mutool draw -q -r 100 -F pnm -o /dev/null "$pdf" "$page" >/dev/null
for ((i = 1; i <= runs; i++)); do
    t=$(time_us "$exe" "$pdf" "$page" "$settings")
    inside=$(cat "$scratch/out")
    m=$(time_us mutool draw -q -r 100 -F pnm -o /dev/null "$pdf" "$page")
    ours+=("$t")
    theirs+=("$m")
    printf 'run %2d  preview %7s ms  mutool %7s ms   preview inside: %s\n' "$i" "$(as_ms "$t")" "$(as_ms "$m")" "$inside"
done

ours_median=$(median "${ours[@]}")
theirs_median=$(median "${theirs[@]}")
ratio=$(awk -v a="$ours_median" -v b="$theirs_median" 'BEGIN { printf "%.2f", a / b }')
echo "median  preview $(as_ms "$ours_median") ms  mutool $(as_ms "$theirs_median") ms  ratio $ratio (target <= 2)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }' || exit 3
