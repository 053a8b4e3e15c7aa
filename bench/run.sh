#!/bin/bash
# Korvane benchmark suite: speed and memory of korvane-extract on generated drawing sets.
#
#   bench/run.sh [BUILD_DIR] [LABEL=KORVANE_EXTRACT...]
#
# It first builds korvane-extract and korvane-make-drawing in BUILD_DIR (default: build-rel
# beside this folder; a new one is configured as Release), which must be a Release or
# RelWithDebInfo build.
#
# It generates drawing sets of 30, 300 and 3000 pages (two areas of 28 rows a page,
# Japanese comments, CAD-doubled text) in a scratch folder, checks that korvane-extract
# reads each correctly (bench/check_workbook.py), and then times, in alternating runs,
# the whole process of
#   1. korvane-extract with the default jobs (one per core) and with --jobs 1,
#   2. mutool draw -q -F txt -o /dev/null: merely reading the text, the practical floor,
#   3. character extraction with pdfminer (python3-pdfminer), 30-page set only,
# printing a table of median wall and CPU times, peak memory and the ratios, and the
# targets; last, 24 small drawings in one command against one process per input side by
# side. Each size comes twice: every address on one page, and every address on six pages
# with six different comments (a check sheet row for nearly every address).
# Each LABEL=KORVANE_EXTRACT names another korvane-extract program (a build of an earlier
# commit) that is timed in the same alternating runs and printed in rows of its own.
# Needs mutool (mupdf-tools) and /usr/bin/python3 with python3-pdfminer. Exit status:
# 0 all targets met, 3 a target missed, 1 a wrong result or a failed run, 2 a usage or
# setup error.

set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-rel}
die() { echo "bench: $*" >&2; exit "${2:-2}"; }

usage="usage: bench/run.sh [BUILD_DIR] [LABEL=KORVANE_EXTRACT...]"
[ $# -eq 0 ] || [ "${1#*=}" = "$1" ] || die "$usage"
for other in "${@:2}"; do
    [ "${other#*=}" != "$other" ] && [ -x "${other#*=}" ] || die "$usage (not a program: $other)"
done
for tool in mutool /usr/bin/python3; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
/usr/bin/python3 -c 'import pdfminer' 2>/dev/null || die "python3-pdfminer is missing"
. "$repo/bench/release_build.sh"
build_for_bench "$build" korvane-extract korvane-make-drawing
require_release_build "$build"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-bench.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT
echo "build: $build ($build_type)"
/usr/bin/python3 "$repo/bench/suite.py" "$build" "$scratch" "${@:2}"
