#!/bin/sh
# Installs the dependencies, checks the sources' format, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test under them, then
# builds the shipped programs as they ship and tests their package; then the Windows
# package under Wine, where the MinGW dependency cache is complete.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
# Every test once, where a memory error or undefined behaviour also fails it: one build
# of the whole tree instead of a plain one and an instrumented one.
./scripts/test-sanitizers.sh
# The package from build/: it unpacks, and the unpacked program starts and keeps its
# files. Only the two programs are built there.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
./scripts/test-package.sh
# The Windows package, cross-built and run under Wine, wherever the package was built
# once (scripts/build-windows.sh): the test command never builds the dependency cache,
# which takes hours, so without it the test is skipped and says why.
if reason=$(./scripts/build-windows.sh cached 2>&1); then
    ./scripts/test-windows.sh
else
    echo "test.sh: skipped the Windows test: $reason"
fi
