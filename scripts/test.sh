#!/bin/sh
# Installs the dependencies, checks the sources' format, builds everything and runs
# every test, then the package test, then the whole suite again under ASan and UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# The tests are independent processes; one per core.
ctest --test-dir build --output-on-failure --timeout 600 --parallel "$(nproc)"
# The package from build/: it unpacks, and the unpacked program starts and keeps its files.
./scripts/test-package.sh
# Memory errors and undefined behaviour: everything again in build-asan.
./scripts/test-sanitizers.sh
