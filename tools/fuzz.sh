#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each of them for a while.
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]   (default: 300 seconds each, every target)
#        tools/fuzz.sh --configure-only        (what tools/test.sh uses)
# New inputs are kept in build/fuzz/fuzz/found/TARGET and start the next run from there; a
# failing input is written to build/fuzz/fuzz/crashes/ and the script stops with its status.
set -euo pipefail
cd "$(dirname "$0")/.."

configure() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRIVANE_FUZZ=ON >/dev/null
}

if [[ "${1:-}" == "--configure-only" ]]; then
  configure
  exit 0
fi

seconds="${1:-300}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_line_scan fuzz_score_file fuzz_bag_check fuzz_word_field fuzz_script fuzz_club_message)
fi

bash tools/setup.sh
configure
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]}"

dir=build/fuzz/fuzz
mkdir -p "$dir/crashes"
for target in "${targets[@]}"; do
  mkdir -p "$dir/found/$target"
  echo "== $target: $seconds s"
  log="$dir/$target.log"
  if ! "$dir/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/crashes/$target-" \
    "$dir/found/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target failed; the input is in $dir/crashes/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  found=$(find "$dir/found/$target" -type f | wc -l)
  echo "   $runs runs, no fault; $found inputs in the working corpus"
done
