# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The -posix compilers
# give std::thread and std::mutex; their runtime DLLs are the ones the package ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(korvane_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${korvane_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${korvane_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${korvane_mingw_triple}-windres)

# The libraries that scripts/build-windows.sh cross-builds live in one prefix next
# to MinGW's own; it is read from the environment so that try_compile sees it too.
set(CMAKE_FIND_ROOT_PATH /usr/${korvane_mingw_triple})
if(DEFINED ENV{KORVANE_MINGW_PREFIX})
    list(APPEND CMAKE_FIND_ROOT_PATH "$ENV{KORVANE_MINGW_PREFIX}")
endif()
# Build tools come from the host; libraries, headers and packages only from Windows.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, so ctest and gtest_discover_tests work unchanged.
# Debian's wine64 is not on PATH.
if(EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()
