# Sourced by the benchmark scripts, after they define die: require_release_build BUILD_DIR
# sets build_type from the folder's CMake cache and stops unless the build is Release or
# RelWithDebInfo, since a debug build's times say nothing.
require_release_build() {
    build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)
    case "$build_type" in
        Release | RelWithDebInfo) ;;
        *) die "$1 is a '${build_type:-unknown}' build; use Release or RelWithDebInfo" ;;
    esac
}
