#!/usr/bin/env bash
# Sets up, builds and runs the program (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVALO_BUILD_TESTS=OFF -DBREVALO_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target brevalo-screen-capture
exec bash scripts/with-display.sh build/release/src/brevalo-screen-capture "$@"
