#!/bin/bash
# Field set: drawings that third-party programs wrote, read by korvane-extract.
#
#   bench/field/run.sh [--half tune|held-out] [--remake] [--rows] [BUILD_DIR]
#
# BUILD_DIR (default: build-rel beside the bench folder) must hold korvane-extract built as
# Release or RelWithDebInfo. The set is built once into BUILD_DIR/field by make.py (again
# with --remake) with the programs of install.sh. Each source is read with --ocr=auto and
# scored against its truth (score.py); the table gives per source the rows exact, the
# addresses found, the addresses invented, the comments' character error rate with blanks
# counted (on the rows found) and pages per CPU second of the whole process (user + system,
# --jobs 1; a text source read in under half a second is timed again on a copy of its page
# repeated TIMED_PAGES times, since one page is near the clock's resolution), then each
# half's totals; --rows lists
# every row not read exactly after the table (keep it off for the held-out half while tuning).
# Exit status: 0 done, 1 a source not built or a failed run, 2 usage/setup.

set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
here=$repo/bench/field
die() { echo "field: $*" >&2; exit "${2:-2}"; }

half="" remake=0 rows="" build=""
while [ $# -gt 0 ]; do
    case "$1" in
        --half) half=${2:-}; shift 2 ;;
        --half=*) half=${1#--half=}; shift ;;
        --remake) remake=1; shift ;;
        --rows) rows=--rows; shift ;;
        -*) die "unknown option $1" ;;
        *) build=$1; shift ;;
    esac
done
case "$half" in "" | tune | held-out) ;; *) die "--half takes tune or held-out" ;; esac
build=${build:-$repo/build-rel}
[ -x "$build/cli/korvane-extract" ] || die "no cli/korvane-extract in $build"
. "$repo/bench/release_build.sh"
require_release_build "$build"

set_dir=$build/field
if [ "$remake" = 1 ] || [ ! -f "$set_dir/settings.json" ]; then
    /usr/bin/python3 "$here/make.py" "$set_dir" >&2 || echo "field: some sources were not built" >&2
fi

TIMED_PAGES=1000
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-field.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT
status=0
echo "build: $build ($build_type), $(nproc) cores"
/usr/bin/python3 -c "
import sys; sys.path.insert(0, '$here')
from sources import SOURCES
for name, (h, kind, what) in SOURCES.items():
    if '$half' in ('', h): print(name, h, kind, sep='\t')
" > "$scratch/sources.tsv"
while IFS=$'\t' read -r name source_half kind; do
    pdf=$set_dir/$name.pdf
    if [ ! -f "$pdf" ]; then
        echo "{\"source\": \"$name\", \"half\": \"$source_half\", \"kind\": \"$kind\", \"missing\": true}"
        status=1
        continue
    fi
    pages=$(mutool show "$pdf" trailer/Root/Pages/Count 2>/dev/null || echo 1)
    rm -f "$scratch/out.xlsx"
    /usr/bin/time -f "%U %S" -o "$scratch/time" "$build/cli/korvane-extract" --settings "$set_dir/settings.json" \
        --ocr=auto --jobs 1 -o "$scratch/out.xlsx" "$pdf" > /dev/null 2> "$scratch/$name.log"
    code=$?
    [ "$code" -le 1 ] || { status=1; echo "field: korvane-extract failed on $name ($code)" >&2; }
    cpu=$(awk '{print $1 + $2}' "$scratch/time" | tail -1)
    # An OCR page takes tenths of a second, and copies of it would be read by the shapes
    # that the first taught the run: only a text page is timed again.
    if [ "$kind" = text ] && awk -v cpu="$cpu" 'BEGIN { exit !(cpu < 0.5) }'; then
        qpdf --empty --pages $(for ((i = 0; i < TIMED_PAGES; ++i)); do echo "$pdf"; done) -- "$scratch/timed.pdf"
        pages=$((pages * TIMED_PAGES))
        /usr/bin/time -f "%U %S" -o "$scratch/time" "$build/cli/korvane-extract" --settings "$set_dir/settings.json" \
            --ocr=auto --jobs 1 -o "$scratch/timed.xlsx" "$scratch/timed.pdf" > /dev/null 2>&1
        cpu=$(awk '{print $1 + $2}' "$scratch/time" | tail -1)
    fi
    book=()
    [ -f "$scratch/out.xlsx" ] && book=("$scratch/out.xlsx")
    /usr/bin/python3 "$here/score.py" "$set_dir/$name.tsv" "${book[@]}" |
        /usr/bin/python3 -c "
import json, sys
score = json.load(sys.stdin)
score.update(source='$name', half='$source_half', kind='$kind', pages=$pages, cpu=$cpu)
print(json.dumps(score, ensure_ascii=False))"
done < "$scratch/sources.tsv" > "$scratch/scores.jsonl"
/usr/bin/python3 "$here/table.py" $rows < "$scratch/scores.jsonl"
exit $status
