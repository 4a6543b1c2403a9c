#!/usr/bin/env bash
# Builds everything with tests and sanitizers in build/test, and the fuzz targets in build/fuzz,
# and runs the test suite with a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIVANE_TESTS=ON -DBRIVANE_SANITIZE=ON
cmake --build build/test -j"$(nproc)"
# The fuzz targets: a clang build of their own, each run for a few seconds from its seeds
# (tools/fuzz.sh runs them longer).
bash tools/fuzz.sh --configure-only
cmake --build build/fuzz -j"$(nproc)"
status=0
ctest --test-dir build/test --output-on-failure -j"$(nproc)" || status=$?
ctest --test-dir build/fuzz --output-on-failure || status=$?
exit "$status"
