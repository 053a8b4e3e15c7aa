# Sourced by build-windows.sh and test-windows.sh: where the cross-built libraries and
# the Windows build live, how the cross tools find them, and how a build folder is
# configured.
KORVANE_MINGW_CACHE=${KORVANE_MINGW_CACHE:-$HOME/.cache/korvane-mingw}
export KORVANE_MINGW_CACHE
export KORVANE_MINGW_PREFIX=$KORVANE_MINGW_CACHE/x86_64-w64-mingw32
export KORVANE_MINGW_TOOLCHAIN=$root/cmake/mingw-w64-x86_64.cmake

# pkg-config sees the Windows libraries only, never the host's: for the commands that
# configure or build for Windows (a build may configure itself again). Everything else,
# the Linux reference build included, keeps the host's environment.
use_windows_pkg_config() {
    export PKG_CONFIG_LIBDIR=$KORVANE_MINGW_PREFIX/lib/pkgconfig
    unset PKG_CONFIG_PATH
}
# Runs one such command, leaving the caller's environment as it is.
cross() { (use_windows_pkg_config && "$@"); }

# ccache for the programs' and the test suites' builds, when it is installed.
launchers=()
if command -v ccache >/dev/null; then
    launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# configure_build DIR LOG COMMAND...: runs the configure COMMAND for the build folder DIR
# with its output in LOG. When it fails, the log's end is printed and a folder that was
# not a working build before is removed, so that the next run configures it afresh
# instead of failing on what this one left.
configure_build() {
    local dir=$1 log=$2 was_built=false
    shift 2
    [[ ! -f $dir/build.ninja ]] || was_built=true
    mkdir -p "$(dirname "$log")"
    if "$@" >"$log" 2>&1; then
        return 0
    fi
    tail -n 40 "$log" >&2
    $was_built || rm -rf "$dir"
    return 1
}
