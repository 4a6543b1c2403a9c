#!/usr/bin/env bash
# Soak run: random games played through the scenario runner built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the game's invariants checked after every action (tiles on the
# board, the rack and in the bag are the 102 of the game; the board picture shows the board; the
# score is the sum of the moves' points; the drawn count is in range; Scores.txt has one line
# per save). On a failure the script that led to it is left in the work folder to replay.
# Usage: tools/soak.sh [MINUTES [SEED]]   (default: 10 minutes, a random seed)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes="${1:-10}"
seed="${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"

bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIVANE_TESTS=ON -DBRIVANE_SANITIZE=ON
cmake --build build/test -j"$(nproc)" --target brivane-scenario brivane-soak dict_files board_game_pictures

work=build/test/soak
rm -rf "$work"
# Qt's GUI platform keeps caches alive to the end of the process: leak reports there are noise.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
exec build/test/tools/brivane-soak build/test/Brivane/brivane-scenario build/test/Brivane "$work" \
  --seed "$seed" --minutes "$minutes"
