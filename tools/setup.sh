#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test, play and screenshot Brivane.
# Only missing packages are installed, so a second run is quick and needs no root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libglx-dev
  qt6-charts-dev        # the coach's progress chart
  libqt6opengl6-dev     # Qt Charts' CMake package needs Qt6OpenGL, which qt6-charts-dev does not pull in
  libqt6gui6            # holds Qt's xcb platform plugin, used by the game and brivane-snap
  libfontconfig-dev     # the game reads the font configuration itself, early in its start-up
  googletest libgtest-dev libbenchmark-dev
  clang-format-14       # the format every C++ source is checked against in the test run
  clang-14 libclang-rt-14-dev   # the libFuzzer targets (tools/fuzz.sh, a short run in test.sh)
  wfrench               # the French word list the dictionary is built from
  hunspell-fr-classical # its forms join the word list, its abbreviations and unit symbols leave it
  hunspell hunspell-tools  # unmunch expands that dictionary, hunspell keeps the forms it accepts
  aspell aspell-fr      # the GUTenberg dictionary, a vote on the words of one source alone
                        # (myspell-fr-gut holds the same but conflicts with hunspell-fr-classical)
  python3-grammalecte   # Grammalecte's lexicon and its tags, a vote on wfrench's words alone
  xvfb xauth xdotool    # virtual X server and window lookup for screenshots and end-to-end tests
  fonts-liberation fonts-dejavu-core fonts-comic-neue
  qt6-translations-l10n # Qt's own dialogs in French (qtbase_fr.qm)
  dpkg-dev file fakeroot  # cpack -G DEB: dpkg-shlibdeps finds the package's dependencies
  desktop-file-utils appstream  # checks of the menu entry and the AppStream metadata
  lintian               # the package test's check of its description and copyright file
  qt6-httpserver-dev qt6-websockets-dev  # brivane-club: HTTP and WebSocket on one port
  libqt6sql6-sqlite     # brivane-club's default database
  libqt6sql6-psql postgresql  # brivane-club on PostgreSQL, and the throwaway cluster its tests start
  libqrencode-dev       # the QR code to join a club session, in « Arbitrage » and on the projector
  chromium chromium-driver  # the player's web page tested in a real headless browser
  e2fsprogs mount       # mkfs.ext4 and mount -o loop: the tests' small disk that fills truly
)

is_installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]
}

missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#packages[@]} packages already installed, nothing to do."
  exit 0
fi

if ((EUID != 0)); then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: installing them needs root; run: sudo $0" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "setup: installing ${missing[*]}"
# A failed update (e.g. one unreachable mirror) may still leave usable lists, so only warn.
if ! apt-get update >"$log" 2>&1; then
  echo "setup: warning: apt-get update failed, trying to install anyway:" >&2
  tail -n 20 "$log" >&2
fi

apt_install() {
  apt-get install -y --no-install-recommends "$@" >"$log" 2>&1
}

if apt_install "${missing[@]}"; then
  echo "setup: installed ${#missing[@]} package(s)."
  exit 0
fi

# The batch failed: retry one at a time to name the culprit.
for p in "${missing[@]}"; do
  is_installed "$p" && continue
  if ! apt_install "$p"; then
    echo "setup: failed to install package '$p'. apt-get said:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
done
echo "setup: installed ${#missing[@]} package(s) (one at a time after a failed batch install)."
