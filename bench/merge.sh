#!/bin/bash
# korvane-extract on a drawing set in 40 files of 75 pages, read with --merge from their
# folder, against the same 3000 pages in one file.
#
#   bench/merge.sh [BUILD_DIR] [RUNS]
#
# It builds korvane-extract and korvane-make-drawing in BUILD_DIR (default: build-rel beside
# this folder; a new one is configured as Release), generates one 3000-page set (two areas
# of 28 rows a page, Japanese comments, CAD-doubled text) and cuts it with mutool into
# 盤A_1.pdf ... 盤A_40.pdf, 75 pages each, so that natural order and plain name order differ.
# It checks that both runs write the same list (the sheet's XML, byte for byte), then times
# RUNS (default 5) alternating runs of each whole process and prints the median wall and
# CPU times (user + system) and the median peak memory.
# Targets: the folder at most 1.10 times the one file's wall time, and under 150 MB.
# Exit status: 0 targets met, 3 a target missed, 1 a wrong result or a failed run, 2 a
# usage or setup error. Needs mutool (mupdf-tools), unzip, bc and GNU time (/usr/bin/time).

set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-rel}
runs=${2:-5}
die() { echo "bench: $*" >&2; exit "${2:-2}"; }

for tool in mutool unzip bc /usr/bin/time; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
. "$repo/bench/release_build.sh"
build_for_bench "$build" korvane-extract korvane-make-drawing
require_release_build "$build"
extract=$build/cli/korvane-extract
settings=$repo/samples/korvane_settings.json

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-merge-bench.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT
"$build/fixtures/korvane-make-drawing" --pages 3000 --seed 3 "$scratch/whole.pdf" >/dev/null ||
    die "cannot generate the set"
mkdir "$scratch/set"
for i in $(seq 1 40); do
    mutool clean -gg "$scratch/whole.pdf" "$scratch/set/盤A_$i.pdf" "$(((i - 1) * 75 + 1))-$((i * 75))" ||
        die "cannot cut pages for file $i"
done

# run NAME ARGS...: one timed run; appends "wall user+system peak_kb" to $scratch/NAME.
run() {
    local name=$1
    shift
    /usr/bin/time -o "$scratch/time.txt" -f "%e %U %S %M" "$extract" --settings "$settings" "$@" \
        >/dev/null 2>"$scratch/err.txt" || { cat "$scratch/err.txt" >&2; die "$name failed" 1; }
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$scratch/time.txt" >>"$scratch/$name"
}

run_file() { run file -o "$scratch/file.xlsx" "$scratch/whole.pdf"; }
run_folder() { run folder --merge -o "$scratch/folder.xlsx" "$scratch/set"; }

run_file
run_folder
sheet() { unzip -p "$1" xl/worksheets/sheet1.xml; }
[ "$(sheet "$scratch/file.xlsx")" = "$(sheet "$scratch/folder.xlsx")" ] ||
    die "the folder's list differs from the file's" 1
grep -q '盤A_2.pdf p.1: 解析中' "$scratch/err.txt" || die "the folder's pages are not named by file" 1
rm -f "$scratch/file" "$scratch/folder"

for _ in $(seq 1 "$runs"); do
    run_file
    run_folder
done

# median COLUMN FILE
median() { cut -d' ' -f"$1" "$2" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "build: $build ($build_type), $runs runs each, medians"
printf '%-32s %8s %8s %8s\n' "input" "wall s" "CPU s" "peak MB"
for name in file folder; do
    label="one file of 3000 pages"
    [ "$name" = folder ] && label="--merge, 40 files of 75 pages"
    printf '%-32s %8s %8s %8.0f\n' "$label" "$(median 1 "$scratch/$name")" "$(median 2 "$scratch/$name")" \
        "$(echo "$(median 3 "$scratch/$name") / 1024" | bc -l)"
done
wall_ratio=$(echo "$(median 1 "$scratch/folder") / $(median 1 "$scratch/file")" | bc -l)
cpu_ratio=$(echo "$(median 2 "$scratch/folder") / $(median 2 "$scratch/file")" | bc -l)
peak_mb=$(echo "$(median 3 "$scratch/folder") / 1024" | bc -l)
printf 'folder / file: wall %.2f, CPU %.2f (target: wall at most 1.10); folder peak %.0f MB (target: under 150)\n' \
    "$wall_ratio" "$cpu_ratio" "$peak_mb"
if [ "$(echo "$wall_ratio <= 1.10 && $peak_mb < 150" | bc)" = 1 ]; then
    exit 0
fi
echo "bench: a target was missed" >&2
exit 3
