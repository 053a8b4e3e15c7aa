#!/bin/bash
# korvane-extract asked for far more readers than cores: a 3000-page drawing set read with
# --jobs 256 under an address-space limit of 3 GiB, as a shared machine may set. Prints the
# exit status, the line about the readers, the wall and CPU time and the peak memory.
#
#   bench/many_jobs.sh [BUILD_DIR]
#
# BUILD_DIR (default: build-rel beside this folder) must be a Release or RelWithDebInfo
# build; korvane-extract and korvane-make-drawing are built there first. Exit status: 0 the
# set was read whole, 3 the run failed, 2 a usage or setup error.

set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-rel}
die() { echo "bench: $*" >&2; exit "${2:-2}"; }

[ $# -le 1 ] || die "usage: bench/many_jobs.sh [BUILD_DIR]"
[ -x /usr/bin/time ] || die "/usr/bin/time (package time) is missing"
. "$repo/bench/release_build.sh"
build_for_bench "$build" korvane-extract korvane-make-drawing
require_release_build "$build"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-bench.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT
"$build/fixtures/korvane-make-drawing" --pages 3000 "$scratch/set.pdf" || die "cannot write the drawing set"
"$build/fixtures/korvane-make-drawing" --settings "$scratch/settings.json" || die "cannot write the settings"

echo "build: $build ($build_type), $(nproc) cores"
(
    ulimit -v $((3 << 20))
    /usr/bin/time -f "wall %e s, CPU %U s user + %S s system, peak %M KB" -o "$scratch/time.txt" \
        "$build/cli/korvane-extract" --settings "$scratch/settings.json" --jobs 256 -o "$scratch/set.xlsx" \
        "$scratch/set.pdf" >"$scratch/out.txt" 2>"$scratch/err.txt"
)
status=$?
echo "exit status $status: $(cat "$scratch/out.txt")"
grep -v -e '解析中' -e '確認事項' "$scratch/err.txt"
cat "$scratch/time.txt"
[ "$status" -eq 0 ] || exit 3
