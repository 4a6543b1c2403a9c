#!/usr/bin/env bash
# Installs what is missing and builds the ready-to-play game folder build/release/Brivane
# (shared by play.sh and screenshot.sh; the build itself only redoes what changed).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)"
