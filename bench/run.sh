#!/bin/bash
# Korvane benchmark: speed and memory of korvane-extract, measured against mutool.
#
#   bench/run.sh [BUILD_DIR]
#
# BUILD_DIR (default: build, beside this folder) must already hold korvane-extract and
# korvane-make-drawing built as Release or RelWithDebInfo; this script builds nothing:
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build --target korvane-extract korvane-make-drawing
#
# In a scratch folder it generates drawing sets of 300 and 3000 pages with the sample's
# layout, then:
#   1. checks that korvane-extract reads the 300-page set correctly (bench/check_workbook.py);
#   2. times the whole process `korvane-extract --settings samples/korvane_settings.json
#      -o OUT.xlsx SET.pdf` against `mutool draw -q -F txt -o /dev/null SET.pdf` on the
#      300-page set, 5 runs each, alternating, and prints both medians and their ratio
#      (target: korvane at most 1.5 times mutool);
#   3. runs each once on the 3000-page set under `/usr/bin/time -f %M` and prints the peak
#      resident memory (target for korvane: under 150 MB, 1 MB = 1024 KB), and checks
#      that result too.
# Needs mutool (mupdf-tools), /usr/bin/time (time), python3 and GNU date.
# Exit status: 0 all ran and both targets were met, 3 a target was missed,
# 1 a wrong result or a failed run, 2 a usage or setup error.

set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
settings=$repo/samples/korvane_settings.json
runs=5
small_pages=300
large_pages=3000

die() { echo "bench: $*" >&2; exit "${2:-2}"; }

find_exe() {
    for candidate in "$build/$1/$2" "$build/$2"; do
        if [ -x "$candidate" ]; then echo "$candidate"; return 0; fi
    done
    die "no $2 in $build (build it first, see the top of this script)"
}

[ $# -le 1 ] || die "usage: bench/run.sh [BUILD_DIR]"
[ -d "$build" ] || die "no build directory $build"
extract=$(find_exe cli korvane-extract) || exit 2
make_drawing=$(find_exe fixtures korvane-make-drawing) || exit 2
for tool in mutool /usr/bin/time python3; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
case "$build_type" in
    Release | RelWithDebInfo) ;;
    *) die "$build is a '${build_type:-unknown}' build; use Release or RelWithDebInfo" ;;
esac

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-bench.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT

now_ns() { date +%s%N; }

# Runs the command with its output discarded and prints its wall time in seconds.
timed() {
    local start end
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || { echo "bench: failed: $*" >&2; return 1; }
    end=$(now_ns)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.4f\n", ns / 1e9 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

peak_mb() {
    local out=$1; shift
    /usr/bin/time -f %M -o "$out" "$@" >/dev/null 2>&1 || { echo "bench: failed: $*" >&2; return 1; }
    awk '{ printf "%.1f\n", $1 / 1024 }' "$out"
}


echo "build:   $build ($build_type)"
echo "scratch: $scratch"
for pages in $small_pages $large_pages; do
    "$make_drawing" --pages "$pages" --seed "$pages" --expected "$scratch/set$pages.tsv" \
        "$scratch/set$pages.pdf" || die "cannot generate the $pages-page set" 1
    echo "set:     $pages pages, $(du -k "$scratch/set$pages.pdf" | cut -f1) KB," \
        "$(wc -l <"$scratch/set$pages.tsv") addresses expected"
done

small=$scratch/set$small_pages.pdf
"$extract" --settings "$settings" -o "$scratch/out$small_pages.xlsx" "$small" >/dev/null 2>&1 ||
    die "korvane-extract failed on the $small_pages-page set" 1
python3 "$repo/bench/check_workbook.py" "$scratch/set$small_pages.tsv" "$scratch/out$small_pages.xlsx" || exit 1

echo
echo "time, $small_pages pages, $runs alternating runs each:"
: >"$scratch/korvane.times"
: >"$scratch/mutool.times"
for run in $(seq "$runs"); do
    rm -f "$scratch/out.xlsx"
    timed "$extract" --settings "$settings" -o "$scratch/out.xlsx" "$small" >>"$scratch/korvane.times" || exit 1
    timed mutool draw -q -F txt -o /dev/null "$small" >>"$scratch/mutool.times" || exit 1
done
korvane_median=$(median <"$scratch/korvane.times")
mutool_median=$(median <"$scratch/mutool.times")
ratio=$(awk -v k="$korvane_median" -v m="$mutool_median" 'BEGIN { printf "%.2f", k / m }')
echo "  korvane-extract runs (s): $(tr '\n' ' ' <"$scratch/korvane.times")"
echo "  mutool draw txt runs (s): $(tr '\n' ' ' <"$scratch/mutool.times")"
echo "  median korvane-extract: $korvane_median s"
echo "  median mutool draw txt: $mutool_median s"
missed=0
if awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }'; then verdict="met"; else verdict="MISSED"; missed=1; fi
echo "  ratio korvane/mutool:   $ratio (target <= 1.5: $verdict)"

echo
echo "peak resident memory, $large_pages pages:"
large=$scratch/set$large_pages.pdf
korvane_mb=$(peak_mb "$scratch/korvane.mem" "$extract" --settings "$settings" \
    -o "$scratch/out$large_pages.xlsx" "$large") || exit 1
mutool_mb=$(peak_mb "$scratch/mutool.mem" mutool draw -q -F txt -o /dev/null "$large") || exit 1
if awk -v m="$korvane_mb" 'BEGIN { exit !(m < 150) }'; then verdict="met"; else verdict="MISSED"; missed=1; fi
echo "  korvane-extract: $korvane_mb MB (target < 150: $verdict)"
echo "  mutool draw txt: $mutool_mb MB"
python3 "$repo/bench/check_workbook.py" "$scratch/set$large_pages.tsv" "$scratch/out$large_pages.xlsx" || exit 1

[ "$missed" -eq 0 ] || exit 3
exit 0
