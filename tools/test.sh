#!/usr/bin/env bash
# Builds everything with tests and sanitizers in build/test and runs the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIVANE_TESTS=ON -DBRIVANE_SANITIZE=ON
cmake --build build/test -j"$(nproc)"
exec ctest --test-dir build/test --output-on-failure -j"$(nproc)"
