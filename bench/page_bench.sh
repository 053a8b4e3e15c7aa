# Shared by the one-page benchmarks (bench/preview/run.sh, bench/selector/run.sh):
# sourced after setting `name` (the suite's folder) and `exe_path` (its program, relative
# to the build folder), with the script's arguments [BUILD_DIR] [RUNS]. Checks them, builds
# the program, checks the build, and sets repo, build, runs, exe, build_type and a scratch folder removed on
# exit, with the helpers die, time_us, median and as_ms.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build-rel}
runs=${2:-9}
die() { echo "bench: $*" >&2; exit "${2:-2}"; }

[ $# -le 2 ] || die "usage: bench/$name/run.sh [BUILD_DIR] [RUNS]"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive whole number"
exe=$build/$exe_path
command -v mutool >/dev/null || die "mutool is missing (mupdf-tools)"
. "$repo/bench/release_build.sh"
build_for_bench "$build" "$(basename "$exe_path")"
require_release_build "$build"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvane-bench-$name.XXXXXX") || die "cannot make a scratch folder"
trap 'rm -rf "$scratch"' EXIT

# Microseconds taken by one run of the command; its output goes to $scratch/out.
time_us() {
    local start end
    start=$(date +%s%N)
    "$@" >"$scratch/out" 2>/dev/null || die "failed: $*" 1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'; }
as_ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
