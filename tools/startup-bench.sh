#!/usr/bin/env bash
# How long the game takes to show its window, against a bare Qt Widgets window of the same size:
# both started in turn on a private virtual X server, each run timed from the start of the
# program to its mapped window and to the window's first picture on screen (the X server polled
# every 5 ms). Prints both medians of each, and their ratios. A third window, of the same size
# with the game's captions and fields but no pictures, shows what the text alone costs.
# Usage: tools/startup-bench.sh [RUNS]   (default 5 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }

bash tools/build-release.sh >/dev/null
game_dir="$PWD/build/release/Brivane"
out="$PWD/build/startup-bench"
mkdir -p "$out"
# The yardstick and the probe are built here, with the game's compiler and Qt.
gcc -O2 -o "$out/startup-probe" tools/startup/probe.c -lX11
g++ -std=c++20 -O2 -fPIC -o "$out/bare-window" tools/startup/bare.cpp \
  $(pkg-config --cflags --libs Qt6Widgets)
g++ -std=c++20 -O2 -fPIC -o "$out/captions-window" tools/startup/captions.cpp \
  $(pkg-config --cflags --libs Qt6Widgets)

# shellcheck source=x-session.sh
source tools/x-session.sh
trap x_cleanup EXIT
x_start_server || { echo "startup-bench: could not start a virtual X server" >&2; exit 1; }
# A fresh player: no settings, no records, so every run starts alike.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

game_map=() game_paint=() bare_map=() bare_paint=() text_map=() text_paint=()
# One untimed start of each first, so that both find the libraries and fonts in the page cache.
(cd "$game_dir" && "$out/startup-probe" ./brivane >/dev/null)
"$out/startup-probe" "$out/bare-window" >/dev/null
"$out/startup-probe" "$out/captions-window" >/dev/null
for ((i = 1; i <= runs; ++i)); do
  read -r m p < <(cd "$game_dir" && "$out/startup-probe" ./brivane)
  game_map+=("$m") game_paint+=("$p")
  read -r m p < <("$out/startup-probe" "$out/bare-window")
  bare_map+=("$m") bare_paint+=("$p")
  read -r m p < <("$out/startup-probe" "$out/captions-window")
  text_map+=("$m") text_paint+=("$p")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
report() { # WHAT GAME_MEDIAN BARE_MEDIAN CAPTIONS_MEDIAN
  awk -v what="$1" -v g="$2" -v b="$3" -v t="$4" 'BEGIN { printf "%-16s game %6.1f ms   bare %6.1f ms   ratio %.2f   with captions %6.1f ms   ratio %.2f\n", what, g, b, g / b, t, g / t }'
}
echo "game, mapped:   ${game_map[*]}"
echo "game, painted:  ${game_paint[*]}"
echo "bare, mapped:   ${bare_map[*]}"
echo "bare, painted:  ${bare_paint[*]}"
echo "captions, mapped:   ${text_map[*]}"
echo "captions, painted:  ${text_paint[*]}"
report "window mapped:" "$(median "${game_map[@]}")" "$(median "${bare_map[@]}")" "$(median "${text_map[@]}")"
report "first picture:" "$(median "${game_paint[@]}")" "$(median "${bare_paint[@]}")" "$(median "${text_paint[@]}")"
