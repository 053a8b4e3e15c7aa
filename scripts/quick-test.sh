#!/bin/sh
# The developer's quick loop: builds build/ incrementally (configuring it the first time,
# with ccache when there is one) and runs the fast tests, in parallel: every test but
# those labelled `slow` (hostile PDFs, memory limits, interrupted saves) and `window` (Qt
# Test on the offscreen screen). scripts/test.sh runs them all. Extra arguments go to
# ctest, e.g. `scripts/quick-test.sh -R Profile`.
set -eu
cd "$(dirname "$0")/.."
build=build
if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=""
    if command -v ccache >/dev/null; then
        launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
    # shellcheck disable=SC2086 # the launcher options are two words or none
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $launcher
fi
cmake --build "$build"
ctest --test-dir "$build" --label-exclude 'slow|window' --parallel "$(nproc)" --output-on-failure "$@"
