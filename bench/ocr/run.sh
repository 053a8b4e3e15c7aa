#!/bin/bash
# OCR benchmark: drawings whose text is only lines, read as korvane-extract reads them.
#
#   bench/ocr/run.sh [BUILD_DIR] [PAGES]
#
# BUILD_DIR (default: build-rel beside the repository's bench folder) must hold
# korvane-bench-ocr and korvane-make-line-drawing built as Release or RelWithDebInfo
# (KORVANE_BUILD_EXTRAS=ON). It writes PAGES pages (default 30) of 16 rows each, the text
# 2.5 to 5 mm tall, as Hershey stroke fonts (Japanese comments), as TrueType outlines
# (Japanese comments), and as real text, reads each with --ocr=auto and one reader per
# core (korvane-bench-ocr: the workbook written as korvane-extract writes it, timed inside
# the process), and prints for each set the wall time, seconds per page, pages per second,
# the pages read by OCR, OCR recognitions per page, the share of addresses found exactly,
# invented addresses, the comments' character error rate (bench/ocr/score.py), and the
# ratio of each OCR run to the text run. Needs /usr/bin/python3 with python3-openpyxl.
# Exit status: 0 done, 1 a failed run, 2 a usage or setup error.

set -u

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build-rel}
pages=${2:-30}
die() { echo "bench: $*" >&2; exit "${2:-2}"; }

for exe in bench/ocr/korvane-bench-ocr fixtures/korvane-make-line-drawing; do
    [ -x "$build/$exe" ] || die "no $exe in $build"
done
. "$repo/bench/release_build.sh"
require_release_build "$build"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-ocr-bench.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT
cat > "$scratch/settings.json" <<'JSON'
{"profiles": {"L": {"prefixes": "X, Y, M, D", "a1_addr_min": "50", "a1_addr_max": "150",
 "a1_comm_min": "160", "a1_comm_max": "470", "a1_y_min": "40", "a1_y_max": "560",
 "a1_y_tol_up": "8", "a1_y_tol": "14"}}, "last_used": "L"}
JSON

echo "build: $build ($build_type), $(nproc) cores, $pages pages a set"
text_seconds=""
for kind in text stroke outline; do
    "$build/fixtures/korvane-make-line-drawing" "$kind" "$pages" "$scratch/$kind.pdf" "$scratch/$kind.tsv" \
        || die "cannot write the $kind set" 1
    # The text run is short, so it takes the median of five.
    runs=1
    [ "$kind" = text ] && runs=5
    times=()
    result=""
    for ((run = 0; run < runs; ++run)); do
        result=$("$build/bench/ocr/korvane-bench-ocr" "$scratch/settings.json" "$scratch/$kind.pdf" "$scratch/$kind.xlsx" \
            2> "$scratch/$kind.err") || die "korvane-bench-ocr failed on $kind: $(cat "$scratch/$kind.err")" 1
        times+=("$(echo "$result" | awk '{print $2}')")
    done
    seconds=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
    ocr_pages=$(echo "$result" | awk '{print $6}')
    calls=$(echo "$result" | awk '{print $8}')
    score=$(/usr/bin/python3 "$repo/bench/ocr/score.py" "$scratch/$kind.xlsx" "$scratch/$kind.tsv")
    [ "$kind" = text ] && text_seconds=$seconds
    printf '%-8s %8.2f s  %6.3f s/page  %8.2f pages/s  OCR pages %4d  OCR calls/page %6.1f  ratio to text %7.1f  %s\n' \
        "$kind" "$seconds" "$(echo "$seconds / $pages" | bc -l)" "$(echo "$pages / $seconds" | bc -l)" "$ocr_pages" \
        "$(echo "$calls / $pages" | bc -l)" "$(echo "$seconds / $text_seconds" | bc -l)" "$score"
done
