#!/bin/sh
# Installs the dependencies, builds the programs and extracts the shipped sample drawing.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF
cmake --build build
./build/cli/korvane-extract --settings samples/korvane_settings.json \
    -o build/panel_sample_LIST.xlsx samples/panel_sample.pdf
echo "→ build/panel_sample_LIST.xlsx"
