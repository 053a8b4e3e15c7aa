# Sourced by the benchmark scripts, after they define repo and die.

# build_for_bench BUILD_DIR TARGET...: configures BUILD_DIR with the benchmark programs
# (KORVANE_BUILD_EXTRAS, which the plain build leaves out; a new folder as Release without
# the tests) and builds the targets; a folder that is up to date builds nothing.
build_for_bench() {
    local dir=$1
    shift
    if [ -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$repo" -B "$dir" -DKORVANE_BUILD_EXTRAS=ON >/dev/null
    else
        cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF \
            -DKORVANE_BUILD_EXTRAS=ON >/dev/null
    fi || die "cannot configure $dir"
    cmake --build "$dir" --target "$@" >&2 || die "cannot build $* in $dir"
}

# require_release_build BUILD_DIR sets build_type from the folder's CMake cache and stops
# unless the build is Release or RelWithDebInfo, since a debug build's times say nothing.
require_release_build() {
    build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)
    case "$build_type" in
        Release | RelWithDebInfo) ;;
        *) die "$1 is a '${build_type:-unknown}' build; use Release or RelWithDebInfo" ;;
    esac
}
