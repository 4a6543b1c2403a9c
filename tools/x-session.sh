# Sourced by tools/screenshot.sh and tests/e2e/play.sh: a private virtual X server for the game,
# and a cleanup that leaves nothing running. Sets `work` (a temporary folder), `xvfb_pid`,
# `game_pid` (the caller sets it when it starts the game) and, after x_start_server, DISPLAY.
# x_start_server takes the screen's size as WIDTHxHEIGHT, 1280x800 when not given.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
x_screen=1280x800

# Runs on every exit, so it must neither fail part-way nor change the exit status.
x_cleanup() {
  local status=$?
  set +e
  if [[ -n "$game_pid" ]]; then
    # The game runs in its own session: end anything it started too.
    kill -- "-$game_pid" 2>/dev/null || kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  x_stop_server
  rm -rf "$work"
  exit "$status"
}

# x_backtrace: for a wait that ran out, what every thread of the game (and of anything it started,
# in its session) was doing, on stderr.
x_backtrace() {
  [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null || return 0
  local pid pids
  pids=$(pgrep -s "$game_pid" 2>/dev/null) || pids=$game_pid
  for pid in $pids; do
    echo "--- backtrace of $(cat "/proc/$pid/comm" 2>/dev/null) (pid $pid, parent $(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')) ---" >&2
    if command -v gdb >/dev/null; then
      timeout 120 gdb -batch -p "$pid" -ex "thread apply all bt" 2>&1 |
        grep -v -e '^\[New LWP' -e '^\[Thread debugging' -e '^Using host libthread_db' | tail -n 300 >&2
    else
      echo "(gdb is not installed)" >&2
    fi
  done
}

x_stop_server() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
}

# -displayfd: Xvfb takes a free display and writes its number once it accepts clients.
# -noreset: by default the server resets when its last client leaves, and refuses connections
# meanwhile; the game would often start in that moment, right after an xdotool call.
x_try_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${x_screen}x24" -nolisten tcp -noreset \
    3>"$work/display" >/dev/null 2>"$work/xvfb.err" &
  xvfb_pid=$!
  local deadline=$((SECONDS + 30))
  until grep -q '[0-9]' "$work/display"; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || ((SECONDS >= deadline)); then
      x_stop_server
      return 1
    fi
    sleep 0.1
  done
  DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
  # Our own server answers with our screen size.
  [[ "$(DISPLAY=$DISPLAY xdotool getdisplaygeometry 2>/dev/null)" == "${x_screen/x/ }" ]]
}

# Servers started at the same moment can still collide on one number: the loser exits, and
# another try takes the next free one. Returns 1, with Xvfb's complaint on stderr, after three.
x_start_server() {
  x_screen=${1:-1280x800}
  local attempt
  for attempt in 1 2 3; do
    if x_try_server; then
      export DISPLAY
      # Qt wants a private runtime directory and warns on each start without one.
      mkdir -p -m 700 "$work/runtime"
      export XDG_RUNTIME_DIR="$work/runtime"
      return 0
    fi
    x_stop_server
  done
  cat "$work/xvfb.err" >&2
  return 1
}
