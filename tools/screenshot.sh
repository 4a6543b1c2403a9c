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

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
# Runs on every exit, so it must neither fail part-way nor change the exit status.
cleanup() {
  local status=$?
  set +e
  if [[ -n "$game_pid" ]]; then
    kill -- "-$game_pid" 2>/dev/null || kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
# Qt warns on every start without one; a private 0700 directory is what it expects.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work}"

# Xvfb writes its display number to -displayfd once it accepts clients, and exits at once
# if the display is taken (then the next number is tried).
display=""
for n in $(seq 99 199); do
  : >"$work/xvfb.ready"
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset -displayfd 3 \
    3>"$work/xvfb.ready" >/dev/null 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$work/xvfb.ready" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -s "$work/xvfb.ready" ]]; then
    display=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
if [[ -z "$display" ]]; then
  echo "screenshot: could not start Xvfb on any display from :99 to :199" >&2
  cat "$work/xvfb.err" >&2 || true
  exit 1
fi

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
