#!/bin/sh
# Installs the dependencies, builds the programs and starts the Korvane window.
# The first time, the sample's settings are put beside the program, so the shipped
# sample drawing (samples/panel_sample.pdf) reads at once with its profile.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_TESTS=OFF
cmake --build build-app --target korvane korvane-extract
[ -e build-app/ui/korvane_settings.json ] || cp samples/korvane_settings.json build-app/ui/
exec ./build-app/ui/korvane
