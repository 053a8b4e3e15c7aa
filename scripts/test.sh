#!/bin/sh
# Installs the dependencies, builds everything and runs every test.
# scripts/test-sanitizers.sh runs the whole suite again under ASan and UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure --timeout 600
# The package from build/: it unpacks, and the unpacked program starts and keeps its files.
./scripts/test-package.sh
