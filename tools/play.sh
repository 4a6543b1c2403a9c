#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build-release.sh
game_dir="$PWD/build/release/Brivane"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<MSG

There is no display to show the game window (neither DISPLAY nor WAYLAND_DISPLAY is set).
The game is built and ready in:
  $game_dir
Start it from a graphical session with:  cd "$game_dir" && ./brivane
or under a virtual X server:             cd "$game_dir" && xvfb-run -s '-screen 0 1280x800x24' ./brivane
(tools/screenshot.sh does the latter and saves a picture of the window.)
MSG
  exit 1
fi

# Without X, Qt needs its Wayland plugin, which setup.sh does not install.
if [[ -z "${DISPLAY:-}" ]] &&
  [[ "$(dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null || true)" != "install ok installed" ]]; then
  echo "This Wayland session has no X display (DISPLAY is unset) and the Qt Wayland plugin is missing." >&2
  echo "Install it with:  sudo apt-get install qt6-wayland   (or enable XWayland), then run this again." >&2
  echo "The game is ready in: $game_dir" >&2
  exit 1
fi

cd "$game_dir"
exec ./brivane
