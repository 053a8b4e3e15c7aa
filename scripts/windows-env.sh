# Sourced by build-windows.sh and test-windows.sh: where the cross-built libraries
# and the Windows build live, and how the cross tools find them.
KORVANE_MINGW_CACHE=${KORVANE_MINGW_CACHE:-$HOME/.cache/korvane-mingw}
export KORVANE_MINGW_CACHE
export KORVANE_MINGW_PREFIX=$KORVANE_MINGW_CACHE/x86_64-w64-mingw32
export KORVANE_MINGW_TOOLCHAIN=$root/cmake/mingw-w64-x86_64.cmake
# pkg-config must see the Windows libraries only, never the host's.
export PKG_CONFIG_LIBDIR=$KORVANE_MINGW_PREFIX/lib/pkgconfig
unset PKG_CONFIG_PATH
