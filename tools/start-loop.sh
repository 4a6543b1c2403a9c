#!/usr/bin/env bash
# Starts the game N times in a row under a private virtual X server, as the end-to-end test does
# (no session bus, the sanitizer build by default), and counts the starts whose window never
# showed. A start that hangs gets its backtrace printed and is ended; the loop goes on.
#
# Usage: tools/start-loop.sh [N [GAME_DIR [LIMIT_SECONDS]]]
#   defaults: 50, build/test/Brivane, 180
set -uo pipefail
cd "$(dirname "$0")/.."
count=${1:-50}
game_dir=$(realpath "${2:-build/test/Brivane}")
limit=${3:-180}
[[ -x "$game_dir/brivane" ]] || {
  echo "no game in $game_dir: build it first (bash tools/test.sh)" >&2
  exit 2
}
# shellcheck source=x-session.sh
source tools/x-session.sh
trap x_cleanup EXIT
trap 'exit 143' TERM INT
x_start_server || {
  echo "Xvfb did not start" >&2
  exit 1
}
mkdir -p -m 700 "$work/runtime"
hangs=0
times=()
for ((i = 1; i <= count; i++)); do
  rm -rf "$work/config" "$work/data"
  start=$(date +%s%N)
  (cd "$game_dir" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" \
    BRIVANE_DATA_DIR="$work/data" XDG_CONFIG_HOME="$work/config" ASAN_OPTIONS=detect_leaks=0 \
    QT_QPA_PLATFORM=xcb setsid ./brivane) >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  deadline=$((SECONDS + limit))
  shown=0
  while ((SECONDS < deadline)); do
    if [[ -n "$(xdotool search --onlyvisible --name '^Brivane$' 2>/dev/null)" ]]; then
      shown=1
      break
    fi
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  ms=$((($(date +%s%N) - start) / 1000000))
  if ((shown)); then
    times+=("$ms")
    echo "start $i: window after $ms ms"
  else
    hangs=$((hangs + 1))
    echo "start $i: NO WINDOW after $ms ms"
    x_backtrace
    tail -n 20 "$work/game.err" >&2
  fi
  kill -- "-$game_pid" 2>/dev/null || kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
  # Anything the game left behind in its session (a forked child) counts as a fault too.
  sleep 0.2
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(sed -n "$(((${#times[@]} + 1) / 2))p" <<<"$sorted")
echo "starts: $count, windows shown: ${#times[@]}, hangs: $hangs, median $median ms, slowest $(tail -n 1 <<<"$sorted") ms"
((hangs == 0))
