#!/usr/bin/env bash
# Package test: makes the Debian package with CPack, unpacks it into a scratch root (dpkg -x),
# checks its control data and files, checks the launcher's game folder with a stand-in game,
# exports a game's report through the launcher, then starts the installed game once under a
# virtual X server through its launcher: the window appears, and Scores.txt goes to the player's
# data folder, never into the installed tree.
#
# Usage: package.sh BUILD_DIR OUT_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -uo pipefail

if (($# != 2)); then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$1
out=$2
unset DISPLAY

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "package: $tool is not installed (tools/setup.sh installs it): skipped"
    exit 77
  fi
done

# shellcheck source=../../tools/x-session.sh
source "$(dirname "$0")/../../tools/x-session.sh"
trap x_cleanup EXIT
trap 'exit 143' TERM INT
step="setup"
started=$SECONDS

fail() {
  echo "package: FAILED at step '$step': $*" >&2
  if [[ -s "$work/game.err" ]]; then
    echo "--- game stderr (last lines) ---" >&2
    tail -n 30 "$work/game.err" >&2
  fi
  exit 1
}
say() { echo "package: [$((SECONDS - started))s] $step: $*"; }

# ---------------------------------------------------------------------------------------
step="make the package"
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed:
$(tail -n 30 "$work/cpack.log")"
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no single .deb in $out: ${debs[*]}"
deb=${debs[0]}
say "$(basename "$deb"), $(($(stat -c %s "$deb") / 1024)) KiB"

step="control data"
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == brivane ]] || fail "the package is called '$(field Package)'"
[[ "$(field Section)" == games ]] || fail "the section is '$(field Section)', not games"
depends=$(field Depends)
# From dpkg-shlibdeps: the libraries the game links, with versions; and the fonts named by us.
for need in 'libc6 (>=' 'libqt6core6 (>=' 'libqt6gui6 (>=' 'libqt6widgets6 (>=' 'libstdc++6 (>=' \
  'libqt6httpserver6 (>=' 'libqt6websockets6 (>=' 'libqt6sql6 (>=' libqt6sql6-sqlite \
  fonts-liberation fonts-dejavu-core fonts-comic-neue; do
  [[ "$depends" == *"$need"* ]] || fail "Depends lacks '$need': $depends"
done
say "Depends: $depends"
# The summary once, then the long text: every line indented, none over 80 characters, none
# starting with the ";" of a CMake list.
description=$(field Description)
summary=$(head -n 1 <<<"$description")
long=$(tail -n +2 <<<"$description")
[[ "$summary" == "French word-tile training game" ]] || fail "the summary is '$summary'"
[[ -n "$long" ]] || fail "the package has no long description"
! grep -qv '^ ' <<<"$long" || fail "a line of the long description is not indented: $long"
! grep -q '^ *;' <<<"$long" || fail "a line of the long description starts with ';': $long"
! grep -qiF "$summary" <<<"$long" || fail "the long description repeats the summary: $long"
awk 'length > 80 { exit 1 }' <<<"$long" || fail "a line of the long description is over 80 characters"
say "Description: $summary, $(wc -l <<<"$long") lines below"

step="files"
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x could not unpack the package"
app=org.example.brivane
expected=(
  usr/bin/brivane usr/libexec/brivane/brivane
  usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$app.svg
  usr/share/brivane/BrivanGrille.bmp usr/share/brivane/00.bmp usr/share/brivane/Brivane.html
  usr/share/brivane/BrivaneAide.png usr/share/brivane/Reliquats.txt
  usr/share/doc/brivane/copyright
  usr/bin/brivane-club usr/share/brivane/club/web/index.html usr/share/brivane/club/web/projection.html
)
for name in Mo2 Mo3 Mo4 Mo5 Mo6 Mo7 Mo8 Mo9 Mx0 Mx1 Mx2 Mx3 Mx4 Mx5; do
  expected+=("usr/share/brivane/Os/$name.dat")
done
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for f in "${expected[@]}"; do
  [[ -f "$root/$f" ]] || fail "the package lacks /$f"
done
[[ -x "$root/usr/bin/brivane" ]] || fail "the launcher is not executable"
file -b "$root/usr/libexec/brivane/brivane" | grep -q '^ELF' || fail "the game is not an ELF program"
file -b "$root/usr/bin/brivane-club" | grep -q '^ELF' || fail "the club server is not an ELF program"
for size in 16 48 256; do
  file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done
unexpected=$(find "$root" \( -name Scores.txt -o -name 'brivane-*' \) ! -path '*/usr/bin/brivane-club' -print)
[[ -z "$unexpected" ]] || fail "the package holds files it should not: $unexpected"
cmp -s "$root/usr/share/brivane/Os/Mx0.dat" "$build/Brivane/Os/Mx0.dat" || fail "the word lists differ from the build's"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop-file-validate refused the menu entry"
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
  fail "appstreamcli refused the installed tree:
$(cat "$work/tree.log")"
copyright=$root/usr/share/doc/brivane/copyright
[[ "$(head -n 1 "$copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'Files: usr/share/brivane/Os/\*' "$copyright" && grep -qx 'License: GPL-2+' "$copyright" ||
  fail "the copyright file does not say where the word lists come from"
! grep -q '@[A-Z_]*@' "$copyright" || fail "the copyright file holds an unreplaced @VARIABLE@"
say "${#expected[@]} files in place, menu entry and metadata valid, copyright file present"

# Lintian, where it is installed, on what concerns the description and the copyright file.
if command -v lintian >/dev/null; then
  step="lintian"
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
  tags='(no-copyright-file|copyright-|description|synopsis|dep5)'
  if grep -E "^[EW]: brivane[^:]*: [a-z0-9-]*$tags" "$work/lintian.log" >"$work/lintian.bad"; then
    fail "lintian:
$(cat "$work/lintian.bad")"
  fi
  say "no description or copyright tag among $(grep -c '^[EWIP]:' "$work/lintian.log") of lintian's"
else
  say "lintian is not installed: its check is skipped"
fi

# ---------------------------------------------------------------------------------------
step="launcher"
# A copy of the tree whose game is a stand-in: it prints its folder and what the folder holds.
stub=$work/stub
cp -a "$root" "$stub" || fail "could not copy the unpacked tree"
cat >"$stub/usr/libexec/brivane/brivane" <<'STUB'
#!/bin/sh
pwd
STUB
chmod +x "$stub/usr/libexec/brivane/brivane"
installed=$stub/usr/share/brivane
launch() { # launch OUTFILE VAR=VALUE...: runs the stand-in through the launcher
  local into=$1
  shift
  (cd "$work" && env -i PATH="$PATH" "$@" "$stub/usr/bin/brivane") >"$into" 2>"$work/launcher.err"
}
# The folder holds every shared file, each leading to the installed one.
follows_installed() { # follows_installed FOLDER
  local name
  for name in BrivanGrille.bmp 00.bmp Brivane.html BrivaneAide.png Os/Mo2.dat Os/Mx5.dat; do
    cmp -s "$1/$name" "$installed/$name" || {
      echo "$1/$name is not the installed file"
      return 1
    }
  done
  [[ $(find "$1" -type f -o -type l | wc -l) -eq 19 ]] || {
    echo "$1 holds $(find "$1" -type f -o -type l | wc -l) files, not the 19 shared ones"
    return 1
  }
}

# A data folder whose name holds a space, a leading dash, a command substitution and a quote
# is taken as it is written: nothing in it runs, and the game starts in it.
odd="$work/data dir/-n \$(touch $work/ran) \`touch $work/ran\` 'q\""
launch "$work/where" HOME="$work/home" XDG_DATA_HOME="$odd" || fail "the launcher failed: $(cat "$work/launcher.err")"
[[ ! -e "$work/ran" ]] || fail "a part of XDG_DATA_HOME was run as a command"
[[ "$(cat "$work/where")" == "$odd/brivane" ]] || fail "the game started in '$(cat "$work/where")', not in '$odd/brivane'"
why=$(follows_installed "$odd/brivane") || fail "$why"
[[ ! -e "$work/home/.local" ]] || fail "the launcher wrote into HOME although XDG_DATA_HOME was set"

# A relative XDG_DATA_HOME is ignored: the folder goes to ~/.local/share.
launch "$work/where" HOME="$work/home" XDG_DATA_HOME="relative/data" || fail "the launcher failed: $(cat "$work/launcher.err")"
[[ "$(cat "$work/where")" == "$work/home/.local/share/brivane" ]] || fail "with a relative XDG_DATA_HOME the game started in '$(cat "$work/where")'"
[[ ! -e "$work/relative" ]] || fail "the relative XDG_DATA_HOME was used"
launch "$work/where" XDG_DATA_HOME="relative/data" && fail "without HOME nor an absolute XDG_DATA_HOME the launcher went on"

# The folder follows the installed files: a changed file shows at once, a stale copy left in the
# folder is replaced at the next start; the player's scores stay.
folder=$work/home/.local/share/brivane
printf '<p>nouvelle aide</p>\n' >"$installed/Brivane.html"
cmp -s "$folder/Brivane.html" "$installed/Brivane.html" || fail "the player's folder does not show the changed help page"
rm "$folder/00.bmp" && printf 'stale' >"$folder/00.bmp"
printf '12\r\n' >"$folder/Scores.txt"
launch "$work/where" HOME="$work/home" || fail "the launcher failed: $(cat "$work/launcher.err")"
cmp -s "$folder/00.bmp" "$installed/00.bmp" || fail "a stale copy of 00.bmp was not replaced"
[[ "$(cat "$folder/Scores.txt")" == $'12\r' ]] || fail "the launcher changed Scores.txt"
say "odd folder names taken as written, relative XDG_DATA_HOME ignored, the folder follows the installed files"

# ---------------------------------------------------------------------------------------
step="export"
# A report from the command line through the launcher: the caller's paths as given, the
# installed word lists, no display, and the exit status passed through.
record=$(cd "$(dirname "$0")/../../tests/records" && pwd)/sample-game.jsonl
mkdir -p "$work/batch"
cp "$record" "$work/batch/game.jsonl" || fail "could not copy the sample record"
head -c 100 "$record" >"$work/batch/damaged.jsonl"
(cd "$work/batch" && env -i PATH="$PATH" HOME="$work/home3" "$root/usr/bin/brivane" --export game.jsonl report.html) \
  >"$work/export.out" 2>&1 || fail "the export through the launcher failed: $(cat "$work/export.out")"
grep -q '</html>' "$work/batch/report.html" || fail "the report was not written in the caller's folder"
grep -q 'listes de mots' "$work/export.out" && fail "the export did not find the installed word lists: $(cat "$work/export.out")"
status=0
(cd "$work/batch" && env -i PATH="$PATH" HOME="$work/home3" "$root/usr/bin/brivane" --export damaged.jsonl bad.pdf) \
  >"$work/export.out" 2>&1 || status=$?
((status == 1)) || fail "a damaged record gave status $status, not 1"
grep -q 'damaged.jsonl' "$work/export.out" || fail "a damaged record was not named: $(cat "$work/export.out")"
[[ ! -e "$work/batch/bad.pdf" ]] || fail "a failed export left a file"
[[ ! -e "$work/home3" ]] || fail "the export made a game folder"
say "report written from the caller's folder with the installed word lists; a damaged record: status 1, no file"

# ---------------------------------------------------------------------------------------
step="installed game"
x_start_server || fail "Xvfb did not start"
xdg=$work/xdg
mkdir -p "$work/home2"
# No session bus at all, as in the end-to-end test: the game must start without one.
mkdir -p -m 700 "$work/runtime"
(cd "$work" && HOME="$work/home2" XDG_DATA_HOME="$xdg" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  exec env -u DBUS_SESSION_BUS_ADDRESS setsid "$root/usr/bin/brivane") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

visible() { xdotool search --onlyvisible --name '^Brivane$' 2>/dev/null | sort; }
wait_until() { # wait_until DESCRIPTION SECONDS COMMAND...: never under four minutes (a busy machine)
  local limit=$2
  ((limit < 240)) && limit=240
  local what=$1 deadline=$((SECONDS + limit))
  shift 2
  until "$@"; do
    if ((SECONDS >= deadline)); then
      x_backtrace
      fail "$what did not happen within ${limit}s"
    fi
    sleep 0.2
  done
}
count_is() { [[ $(visible | wc -l) -eq $1 ]]; }
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
boxes() { visible | grep -vx "$main"; }
# A box that is not one of those already answered.
new_box() { [[ -n "$(boxes | grep -vxF -f <(printf '%s\n' "${answered[@]}"))" ]]; }
answer() { # answer KEY: to the box that opened last
  local box
  box=$(boxes | grep -vxF -f <(printf '%s\n' "${answered[@]}")) || fail "no box is open"
  answered+=("$box")
  xdotool windowfocus --sync "$box" key "$1" || fail "xdotool could not answer the box"
}
answered=(none)

wait_until "the game window appeared" 60 count_is 1
main=$(visible)
read -r wx wy < <(xdotool getwindowgeometry --shell "$main" | awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x, y }')
say "window $main at ($wx,$wy)"
# The stop button, then "Oui" (save the score) and "Non" (no new game): the game ends.
xdotool mousemove $((wx + 693 + 235)) $((wy + 8 + 69)) click 1 || fail "xdotool could not click"
wait_until "the score question opened" 30 new_box
answer Return
wait_until "the new-game question opened" 30 new_box
[[ -f "$xdg/brivane/Scores.txt" ]] || fail "Scores.txt was not written to $xdg/brivane after « Oui »"
answer Escape
wait_until "the game ended" 30 game_gone
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "the game exited with status $status"
[[ "$(cat "$xdg/brivane/Scores.txt")" == $'0\r' ]] || fail "Scores.txt holds '$(cat "$xdg/brivane/Scores.txt")', not the score 0"
written=$(find "$root" "$work/home2" -newer "$deb" -type f -print)
[[ -z "$written" ]] || fail "the game wrote outside its data folder: $written"
say "window shown, Scores.txt written to $xdg/brivane and nowhere in the installed tree"
say "all steps passed in $((SECONDS - started))s"
