#!/usr/bin/env bash
# Starts the game on a virtual X screen and saves a picture of it.
# Usage: tools/screenshot.sh [OUT.png]   (default: docs/screenshot.png)
set -euo pipefail

# A relative OUT is taken from the caller's directory, the default from the repo root.
out="${1:-}"
if [[ -n "$out" && "$out" != /* ]]; then
  out="$PWD/$out"
fi
cd "$(dirname "$0")/.."
out="${out:-$PWD/docs/screenshot.png}"

bash tools/build-release.sh
game_dir="$PWD/build/release/Brivane"
snap="$PWD/build/release/tools/brivane-snap"
for f in "$game_dir/brivane" "$snap"; do
  [[ -x "$f" ]] || { echo "screenshot: $f was not built" >&2; exit 1; }
done

# shellcheck source=x-session.sh
source tools/x-session.sh
trap x_cleanup EXIT
x_start_server || {
  echo "screenshot: could not start a virtual X server (Xvfb)" >&2
  exit 1
}
display=$DISPLAY

# In its own session, so that cleanup also ends anything the game started.
(cd "$game_dir" && DISPLAY="$display" exec setsid ./brivane) >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

found=""
for _ in $(seq 200); do
  if DISPLAY="$display" xdotool search --onlyvisible --name '^Brivane$' >/dev/null 2>&1; then
    found=yes
    break
  fi
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$found" ]]; then
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "screenshot: the game window 'Brivane' did not appear within 20 s." >&2
  else
    echo "screenshot: the game exited before showing its window." >&2
  fi
  echo "--- game stderr ---" >&2
  cat "$work/game.err" >&2
  exit 1
fi
# Mapped is not yet painted.
sleep 2

mkdir -p "$(dirname "$out")"
DISPLAY="$display" "$snap" "$work/shot.png"
mv "$work/shot.png" "$out"
echo "$out"
