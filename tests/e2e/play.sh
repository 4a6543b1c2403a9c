#!/usr/bin/env bash
# End-to-end test: plays the built game in a virtual X server with the mouse and keyboard,
# as a player does, and checks what the screen shows: the opening window, flat buttons under
# the pointer, the help window, moves and a refusal, the coach's, the duplicate and the study
# window, « Partie libre », the stop and quit questions, a whole game to the end of the bag with
# the window behind its last question, « Mes parties » stepping through that game, and the
# window at 200 %.
#
# Usage: play.sh GAME_DIR SNAP FIXTURE_OS OUT_DIR
#   GAME_DIR    the built game folder (brivane and its pictures and help page)
#   SNAP        the brivane-snap tool
#   FIXTURE_OS  a small word list folder (Os/Mo2.dat ...)
#   OUT_DIR     where screenshots of failed steps are kept
# With BRIVANE_E2E_SHOTS=DIR it also saves pictures for the README into DIR.
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

if (($# != 4)); then
  echo "usage: $0 GAME_DIR SNAP FIXTURE_OS OUT_DIR" >&2
  exit 2
fi
game_src=$1
snap=$2
fixture_os=$3
out=$4
shots=${BRIVANE_E2E_SHOTS:-}
# Never the caller's own screen: only the virtual server started below.
unset DISPLAY

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e: $tool is not installed (tools/setup.sh installs it): skipped"
    exit 77
  fi
done

# The first tiles deal R U E Z O O S; the next ones feed the later moves (N S A, T, I L);
# the rest of the 102 tiles in any order.
bag=RUEZOOSNSATIL??AAAAAAAABBCCDDDEEEEEEEEEEEEEEFFGGHHIIIIIIIJKLLLLMMMNNNNNOOOOPPQRRRRRSSSSTTTTTUUUUUVVWXY
# RUE 6, RUES 4, ZEN 12 + the cross-word RUES 4, ZOO 13 + OS 3 + ZEN 12.
expected_score=54

# Colours of the window's pictures and controls.
panel='#264250'
window_bg='#526876'
cream='#ffffcc'
green='#31d65a'
letter2='#0084ff'
letter3='#e7ad73'
word2='#c6bd8c'
word3='#ff5252'
star='#004284'
bevel_light='#ffff84'
bevel_dark='#808000'
teal='#008080'
quit_pink='#ff8080'
black='#000000'
white='#ffffff'

mkdir -p "$out"
rm -f "$out"/*.png
step="setup"
started=$SECONDS
# shellcheck source=../../tools/x-session.sh
source "$(dirname "$0")/../../tools/x-session.sh"
trap x_cleanup EXIT
trap 'exit 143' TERM INT

# ---------------------------------------------------------------------------------------
# Helpers

fail() {
  echo "e2e: FAILED at step '$step': $*" >&2
  if [[ -n "${DISPLAY:-}" ]]; then
    local windows
    windows=$(xdotool search --onlyvisible --name '^Brivane$' 2>/dev/null | wc -l)
    ((windows > 1)) && echo "e2e: $windows windows titled Brivane are open: a message or question box is up" >&2
    local shot="$out/failed-${step// /-}.png"
    if "$snap" "$shot" 2>/dev/null; then
      echo "e2e: screenshot of the screen at that moment: $shot" >&2
    fi
  fi
  if [[ -s "$work/game.err" ]]; then
    echo "--- game stderr (last lines) ---" >&2
    tail -n 30 "$work/game.err" >&2
  fi
  exit 1
}

say() { echo "e2e: [$((SECONDS - started))s] $step: $*"; }

# Helpers that may run inside $(...) or wait_for report by their status and output, since a
# fail there would only end the subshell.
grab() { # grab NAME: screenshot of the whole screen into $work/NAME.png
  "$snap" "$work/$1.png" || {
    echo "brivane-snap could not grab the screen"
    return 1
  }
}

# Screen coordinates of a point of the window's client area, of a panel, of a board square;
# `scale` is the screen's device pixels per window pixel.
scale=1
win() { echo $((wx + scale * $1)) $((wy + scale * $2)); }
info() { win $((693 + $1)) $((8 + $2)); }      # information panel
cmds() { win $((693 + $1)) $((263 + $2)); }    # commands panel
square() { win $((16 + ($1 - 1) * 43 + $3)) $((24 + ($2 - 1) * 43 + $4)); } # square C R, offset X Y

# No --sync: it waits for a motion, which never comes when the pointer is already there. The
# server handles one client's fake input in order, so the press lands at the new place anyway.
click() { # click X Y
  xdotool mousemove "$1" "$2" click 1 || fail "xdotool could not click at ($1,$2)"
}
# Keeps the pointer off the window so that no button is drawn hovered in a picture.
park_pointer() { xdotool mousemove 1279 799 || fail "xdotool could not move the pointer"; }

# check_colours FILE LABEL X Y COLOUR [LABEL X Y COLOUR ...]: prints the mismatches.
check_colours() {
  local file=$1
  shift
  local -a labels=() coords=() wanted=()
  while (($#)); do
    labels+=("$1")
    coords+=("$2" "$3")
    wanted+=("$4")
    shift 4
  done
  local got
  got=$("$snap" --pixels "$file" "${coords[@]}") || {
    echo "brivane-snap could not read the pixels"
    return 1
  }
  local -a colours
  mapfile -t colours <<<"$got"
  local i bad=0
  for i in "${!labels[@]}"; do
    if [[ "${colours[$i]:-}" != "${wanted[$i]}" ]]; then
      echo "${labels[$i]} at (${coords[$((2 * i))]},${coords[$((2 * i + 1))]}): ${colours[$i]:-none}, expected ${wanted[$i]}"
      bad=1
    fi
  done
  return "$bad"
}

# differing FILE X Y W H COLOUR: how many pixels of the rectangle are not that colour.
differing() {
  "$snap" --count-differing "$2" "$3" "$4" "$5" "$6" "$1"
}

# wait_for DESCRIPTION SECONDS COMMAND...: polls COMMAND until it succeeds; its output on the
# last try and the game's backtrace explain a timeout. A wait is not a speed check: SECONDS is
# what it usually takes at most, and the limit is never under four minutes, for a busy machine.
wait_for() {
  local what=$1 limit=$2
  ((limit < 240)) && limit=240
  shift 2
  local deadline=$((SECONDS + limit)) why
  while :; do
    if why=$("$@" 2>&1); then
      return 0
    fi
    if ((SECONDS >= deadline)); then
      x_backtrace
      fail "$what did not happen within ${limit}s${why:+: $why}"
    fi
    if [[ -n "$game_pid" ]] && ! kill -0 "$game_pid" 2>/dev/null; then
      # The game may have ended just after the last try, as the awaited exit itself does.
      why=$("$@" 2>&1) && return 0
      fail "the game exited while waiting until $what"
    fi
    sleep 0.2
  done
}

visible_windows() { xdotool search --onlyvisible --name '^Brivane$' 2>/dev/null | sort; }

# The one visible window titled Brivane besides the main window (a message or question box).
box_window() {
  local ids
  ids=$(visible_windows | grep -vx "$main_id")
  [[ -n "$ids" && $(wc -l <<<"$ids") -eq 1 ]] || {
    echo "visible windows titled Brivane: $(visible_windows | tr '\n' ' ')"
    return 1
  }
  echo "$ids"
}
box_is_open() { box_window >/dev/null; }
only_main_window() {
  local ids
  ids=$(visible_windows)
  [[ "$ids" == "$main_id" ]] || {
    echo "visible windows titled Brivane: $(tr '\n' ' ' <<<"$ids")"
    return 1
  }
}

window_position() { # window_position ID: prints "X Y"
  xdotool getwindowgeometry --shell "$1" | awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x, y }'
}

box_at() { # box_at X Y: the open box has its top-left corner there
  local id pos
  id=$(box_window) || {
    echo "$id"
    return 1
  }
  pos=$(window_position "$id")
  [[ "$pos" == "$1 $2" ]] || {
    echo "the box stands at ($pos)"
    return 1
  }
}

# Sends keys to the open box, given the keyboard first: without a window manager nobody else does.
answer_box() {
  local id
  id=$(box_window) || fail "no box to answer: $id"
  xdotool windowfocus --sync "$id" || fail "xdotool could not focus the box"
  xdotool key "$@" || fail "xdotool could not press $*"
}

start_game() { # start_game [FOLDER [BAG [VAR=VALUE...]]]: by default $work/game dealing $bag
  local folder=${1:-$work/game} deal=${2:-$bag}
  shift $(($# < 2 ? $# : 2))
  rm -f "$work/game.out" "$work/game.err"
  # Own session: cleanup ends whatever the game starts; leak reports are off since Qt's caches
  # live until exit in the sanitized test build.
  # Game records and settings go to the test's own folder, never the user's.
  # No session bus at all (an empty runtime folder, no address): the game must start without one.
  mkdir -p -m 700 "$work/runtime"
  (cd "$folder" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" \
    BRIVANE_BAG="$deal" BRIVANE_DATA_DIR="$work/data" \
    XDG_CONFIG_HOME="$work/config" ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
    "$@" setsid ./brivane) >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  wait_for "the game window appeared" 60 main_window_found
  main_id=$(visible_windows)
  read -r wx wy < <(window_position "$main_id")
  if grep -q 'BRIVANE_BAG ignored' "$work/game.err"; then
    fail "the game did not take the fixed bag"
  fi
}
main_window_found() { [[ $(visible_windows | wc -l) -eq 1 ]]; }

# wait_exit: the game ends by itself with status 0.
wait_exit() {
  wait_for "the game exited" 30 game_gone
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  ((status == 0)) || fail "the game exited with status $status"
  if grep -q 'ERROR: AddressSanitizer\|runtime error:' "$work/game.err"; then
    fail "the sanitizers reported an error"
  fi
}
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

save_shot() { # save_shot NAME: the window's area of the screen, for the README
  [[ -n "$shots" ]] || return 0
  park_pointer
  mkdir -p "$shots"
  # Only for the picture's sake: a box just mapped may not be painted yet.
  sleep 1
  grab shot || fail "could not grab the screen"
  "$snap" --crop "$wx" "$wy" $((1176 * scale)) $((745 * scale)) "$work/shot.png" "$shots/$1.png" ||
    fail "could not save the picture $1"
  say "saved $shots/$1.png"
}

# The score lines in the information panel: the two lines' areas as a picture of their own.
score_lines() { # score_lines SHOT OUT
  local x y
  read -r x y < <(info 88 94)
  "$snap" --crop "$x" "$y" 281 33 "$work/$1.png" "$work/$2.png" || fail "could not crop the score lines"
}

# ---------------------------------------------------------------------------------------
step="start the X server"
for f in brivane BrivanGrille.bmp 00.bmp Brivane.html Reliquats.txt; do
  [[ -f "$game_src/$f" ]] || fail "$game_src/$f is missing: build the game first"
done
[[ -x "$snap" ]] || fail "$snap is missing: build brivane-snap first"
[[ -f "$fixture_os/Mo3.dat" ]] || fail "$fixture_os holds no word list"
[[ ${#bag} -eq 102 ]] || fail "the test's bag holds ${#bag} tiles, not 102"

x_start_server || fail "Xvfb did not start"
say "Xvfb on $DISPLAY"

mkdir "$work/game"
cp "$game_src"/{brivane,BrivanGrille.bmp,00.bmp,Brivane.html,Reliquats.txt} "$work/game/" ||
  fail "could not copy the game"
cp -r "$fixture_os" "$work/game/Os" || fail "could not copy the word list"

# ---------------------------------------------------------------------------------------
step="start"
park_pointer
start_game
# The window is centred on the 1280 x 800 screen.
[[ "$wx $wy" == "52 27" ]] || fail "the window stands at ($wx,$wy), not centred at (52,27)"
say "window $main_id at ($wx,$wy)"

# The first rack is dealt when the window is first shown: wait until its seven tiles show.
rack_dealt() {
  grab opening || return 1
  local args=() k
  for k in 1 2 3 4 5 6 7; do
    args+=("rack slot $k" $(win $((704 + 43 * (k - 1) + 5)) $((199 + 5))) "$cream")
  done
  check_colours "$work/opening.png" "${args[@]}"
}
wait_for "the first rack was dealt" 20 rack_dealt

step="opening window"
opening=(
  "window background, top left" $(win 5 5) "$window_bg"
  "window background, right edge" $(win 1172 400) "$window_bg"
  "window background, right of the rack, beside « Partie libre »" $(win 1172 252) "$window_bg"
  "window background, bottom left" $(win 50 720) "$window_bg"
  "information panel, left" $(info 10 110) "$panel"
  "information panel, right" $(info 460 120) "$panel"
  "commands panel, top left" $(cmds 10 10) "$panel"
  "commands panel, bottom right" $(cmds 460 380) "$panel"
  "word x3 square (1,1)" $(square 1 1 4 4) "$word3"
  "word x3 square (15,15)" $(square 15 15 4 4) "$word3"
  "word x2 square (2,2)" $(square 2 2 4 4) "$word2"
  "letter x3 square (6,2)" $(square 6 2 4 4) "$letter3"
  "letter x2 square (4,1)" $(square 4 1 4 4) "$letter2"
  "normal square (2,1)" $(square 2 1 4 4) "$green"
  "normal square (10,9)" $(square 10 9 21 21) "$green"
  "centre square (8,8), corner" $(square 8 8 4 4) "$green"
  "centre square (8,8), star" $(square 8 8 21 22) "$star"
  "light bevel of (5,5)" $(square 5 5 0 10) "$bevel_light"
  "dark bevel of (5,5)" $(square 5 5 42 10) "$bevel_dark"
  "quit button's panel" $(info 423 19) "$quit_pink"
  "frame of the score lines" $(info 80 108) "$teal"
  "tile count field" $(info 60 76) "$black"
  "word field" $(cmds 290 96) "$black"
  "row field" $(cmds 133 333) "$white"
  "column field" $(cmds 383 333) "$white"
  "square-type field" $(cmds 388 368) "$black"
)
for k in 1 2 3 4 5 6 7; do
  opening+=("rack slot $k, right" $(win $((704 + 43 * (k - 1) + 38)) $((199 + 5))) "$cream")
done
# Tile strip: the blank at 144, A at 184, then one every 32 pixels; each covers the left
# edge of its right-hand neighbour, so sample right of that edge.
for i in $(seq 0 26); do
  x=$((i == 0 ? 144 : 184 + 32 * (i - 1)))
  opening+=("tile strip picture $i" $(win $((x + 20)) 694) "$cream")
done
why=$(check_colours "$work/opening.png" "${opening[@]}") || fail "the window's controls are not where and as expected:
$why"
# The letter-count strip under the board: a teal box with silver text.
read -r sx sy < <(win 760 659)
n=$(differing "$work/opening.png" "$sx" "$sy" 329 25 "$teal") || fail "could not count pixels"
((n > 50 && n < 329 * 25 / 2)) || fail "the letter-count strip is not a teal box with text ($n of its pixels are not teal)"
# Score lines empty at the start.
read -r lx ly < <(info 88 94)
n=$(differing "$work/opening.png" "$lx" "$ly" 281 33 "$panel") || fail "could not count pixels"
((n == 0)) || fail "the score lines are not empty at the start ($n pixels drawn)"
say "panels, board squares, rack, tile strip and fields in place"
save_shot opening-window

# ---------------------------------------------------------------------------------------
step="flat buttons under the pointer"
# With the pointer over it a flat button keeps its look: a subtle highlight at most, never a
# light block. The wait for the first changed pixel makes sure the hover look is on screen.
button_changed() { # button_changed X Y W H
  grab hover || return 1
  local n
  n=$("$snap" --count-changed "$@" "$work/opening.png" "$work/hover.png") || return 1
  ((n > 0)) || {
    echo "no pixel of the button changed"
    return 1
  }
}
flat_under_pointer() { # flat_under_pointer NAME X Y W H (screen coordinates)
  local name=$1 x=$2 y=$3 w=$4 h=$5 before after
  before=$("$snap" --count-light "$x" "$y" "$w" "$h" 235 "$work/opening.png") || fail "could not count pixels"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) || fail "xdotool could not move the pointer"
  wait_for "$name showed the pointer over it" 10 button_changed "$x" "$y" "$w" "$h"
  after=$("$snap" --count-light "$x" "$y" "$w" "$h" 235 "$work/hover.png") || fail "could not count pixels"
  ((after <= before + 12)) ||
    fail "$name turns light under the pointer ($before near-white pixels without it, $after with it)"
  say "$name: $before near-white pixels without the pointer, $after with it"
}
flat_under_pointer "the stop button" $(info 78 57) 315 25
flat_under_pointer "Effacer" $(cmds 304 76) 80 26
flat_under_pointer "the horizontal button" $(cmds 88 189) 105 97
flat_under_pointer "the vertical button" $(cmds 296 189) 105 97
flat_under_pointer "the help button" $(info 441 56) 40 26
park_pointer

# ---------------------------------------------------------------------------------------
step="help window"
# No web browser is needed: the page shows in the game's own window, closed by Escape.
help_windows() { xdotool search --onlyvisible --name '^Brivane — mini aide$' 2>/dev/null; }
help_shown() {
  local ids
  ids=$(help_windows)
  [[ -n "$ids" && $(wc -l <<<"$ids") -eq 1 ]] || {
    echo "no help window is open"
    return 1
  }
  local hx hy hw hh n
  read -r hx hy hw hh < <(xdotool getwindowgeometry --shell "$ids" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')
  grab help || return 1
  # The page's own colours: its background and the panel of the three steps.
  n=$(differing "$work/help.png" "$hx" "$hy" "$hw" "$hh" "#264250") || return 1
  ((n < hw * hh - 2000)) || {
    echo "the help window does not show the page (only $((hw * hh - n)) pixels of its panel colour)"
    return 1
  }
}
help_closed() { [[ -z "$(help_windows)" ]] || { echo "the help window is still open"; return 1; }; }
click $(info 460 69)
wait_for "the help window showed the page" 15 help_shown
save_shot help-window
help_id=$(help_windows)
xdotool windowfocus --sync "$help_id" || fail "xdotool could not focus the help window"
xdotool key Escape || fail "xdotool could not press Escape"
wait_for "the help window closed on Escape" 15 help_closed
only_main_window || fail "a box opened with the help page"
say "the help page showed in the game's own window and closed on Escape"

# ---------------------------------------------------------------------------------------
# play_word WORD COL ROW h|v: types the word, clicks the square and the direction button.
play_word() {
  xdotool windowfocus --sync "$main_id" || fail "xdotool could not focus the game window"
  # "Effacer" first: some refusals leave the word in the field for correction.
  click $(cmds 344 89)
  wait_for "the word field was emptied by Effacer" 10 word_field_is_empty
  click $(cmds 195 88)
  xdotool type --delay 30 "$1" || fail "xdotool could not type $1"
  wait_for "the word field showed the typed word" 10 word_field_has_text
  click $(square "$2" "$3" 21 21)
  if [[ $4 == h ]]; then click $(cmds 140 237); else click $(cmds 348 237); fi
}
word_field() { # word_field SHOT: pixels of the word field's inside that are not black
  local x y
  read -r x y < <(cmds 100 79)
  differing "$work/$1.png" "$x" "$y" 190 19 "$black"
}
word_field_has_text() {
  grab typing || return 1
  local n
  n=$(word_field typing) || return 1
  ((n > 30)) || {
    echo "the word field shows $n lit pixels"
    return 1
  }
}
# The premium squares, row 1 first: 3 word x3, 2 word x2, t letter x3, d letter x2, * centre.
layout=(
  "3..d...3...d..3" ".2...t...t...2." "..2...d.d...2.." "d..2...d...2..d" "....2.....2...."
  ".t...t...t...t." "..d...d.d...d.." "3..d...*...d..3" "..d...d.d...d.." ".t...t...t...t."
  "....2.....2...." "d..2...d...2..d" "..2...d.d...2.." ".2...t...t...2." "3..d...3...d..3"
)
empty_colour() { # empty_colour C R: the colour of that square without a tile
  case ${layout[$2 - 1]:$1-1:1} in
    3) echo "$word3" ;;
    2) echo "$word2" ;;
    t) echo "$letter3" ;;
    d) echo "$letter2" ;;
    *) echo "$green" ;;
  esac
}
word_field_is_empty() {
  grab typing || return 1
  local n
  n=$(word_field typing) || return 1
  ((n == 0)) || {
    echo "the word field shows $n lit pixels"
    return 1
  }
}
# squares_show SHOT tile|empty "C R" ...: each square shows a tile picture, or its bare colour.
squares_show() {
  local file=$1 kind=$2
  shift 2
  local args=() sq c r
  for sq in "$@"; do
    read -r c r <<<"$sq"
    if [[ $kind == tile ]]; then
      # A tile picture: cream at three corners inside its rim, around the letter.
      args+=("tile on ($c,$r), top left" $(square "$c" "$r" 4 4) "$cream")
      args+=("tile on ($c,$r), top right" $(square "$c" "$r" 38 4) "$cream")
      args+=("tile on ($c,$r), bottom left" $(square "$c" "$r" 4 38) "$cream")
    else
      # Away from the captions of the premium squares.
      args+=("empty ($c,$r)" $(square "$c" "$r" 4 4) "$(empty_colour "$c" "$r")")
    fi
  done
  check_colours "$work/$file.png" "${args[@]}"
}
tiles_on() { # tiles_on "C R" ...: a fresh screenshot shows tiles there
  grab board || return 1
  squares_show board tile "$@"
}

step="first word"
play_word rue 6 8 h
wait_for "the tiles of RUE were painted on (6,8) (7,8) (8,8)" 15 tiles_on "6 8" "7 8" "8 8"
why=$(squares_show board empty "5 8" "9 8" "7 7" "7 9" "6 7") ||
  fail "a square next to RUE is not empty board:
$why"
n=$(word_field board) || fail "could not count pixels"
((n == 0)) || fail "the word field was not emptied after the move ($n lit pixels)"
read -r lx ly < <(info 88 94)
top=$(differing "$work/board.png" "$lx" "$ly" 281 14 "$panel") || fail "could not count pixels"
read -r lx ly < <(info 88 112)
bottom=$(differing "$work/board.png" "$lx" "$ly" 281 15 "$panel") || fail "could not count pixels"
((top > 50 && bottom > 50)) || fail "the score lines did not show the move's points and the score ($top and $bottom pixels drawn)"
score_lines board lines1
say "RUE painted on (6,8)-(8,8), score lines shown"

# ---------------------------------------------------------------------------------------
step="refused move"
# OUI is in the word list but the second O, U and I are not on the rack.
play_word oui 6 8 h
wait_for "the message box opened" 15 box_is_open
box=$(box_window)
say "message box $box open"
answer_box Return
wait_for "the message box closed on Enter" 15 only_main_window
grab refused || fail "could not grab the screen"
why=$(squares_show refused tile "6 8" "7 8" "8 8") || fail "the board changed after a refused move:
$why"
why=$(squares_show refused empty "9 8" "5 8") || fail "the board changed after a refused move:
$why"
score_lines refused lines2
cmp -s "$work/lines1.png" "$work/lines2.png" || fail "the score lines changed after a refused move"

# ---------------------------------------------------------------------------------------
step="later moves"
play_word rues 6 8 h
wait_for "the S of RUES was painted on (9,8)" 15 tiles_on "9 8"
score_lines board lines3
cmp -s "$work/lines1.png" "$work/lines3.png" && fail "the score lines did not change after RUES"
play_word zen 8 7 v
wait_for "the Z and N of ZEN were painted on (8,7) and (8,9)" 15 tiles_on "8 7" "8 9"
play_word zoo 8 7 h
wait_for "the O's of ZOO were painted on (9,7) and (10,7)" 15 tiles_on "9 7" "10 7"
why=$(squares_show board empty "11 7" "10 8" "7 7" "8 10" "10 6") || fail "a square next to the words is not empty board:
$why"
why=$(squares_show board tile "6 8" "7 8" "8 8" "9 8" "8 7" "8 9" "9 7" "10 7") ||
  fail "a tile laid earlier is no longer shown:
$why"
say "RUES, ZEN and ZOO painted"
save_shot board-after-moves

# ---------------------------------------------------------------------------------------
step="coach window"
coach_window() { xdotool search --onlyvisible --name '^Entraîneur$' 2>/dev/null | head -n 1; }
coach_open() { [[ -n "$(coach_window)" ]]; }
coach_closed() { [[ -z "$(coach_window)" ]]; }
xdotool key F2 || fail "xdotool could not press F2"
wait_for "the coach window opened on F2" 15 coach_open
coach_id=$(coach_window)
read -r cx cy < <(window_position "$coach_id")
read -r cw ch < <(xdotool getwindowgeometry --shell "$coach_id" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
((cw >= 300 && ch >= 300)) || fail "the coach window is only ${cw}x${ch}"
# Its lines need a moment (the finder runs off the interface thread): once drawn, the window
# is far from one flat colour.
coach_drawn() {
  grab coach || return 1
  local n
  n=$("$snap" --count-differing "$cx" "$cy" "$cw" "$ch" "$white" "$work/coach.png") || return 1
  ((n > cw * ch / 20))
}
wait_for "the coach window drew its lines" 15 coach_drawn
if [[ -n "$shots" ]]; then
  "$snap" --crop "$cx" "$cy" "$cw" "$ch" "$work/coach.png" "$shots/coach.png" ||
    fail "could not save the coach's picture"
  say "saved $shots/coach.png"
fi
xdotool key F2 || fail "xdotool could not press F2"
wait_for "the coach window closed on a second F2" 15 coach_closed
ls "$work/data/parties/"*.jsonl >/dev/null 2>&1 || fail "no game record was written under $work/data"
say "coach window ${cw}x${ch} opened and closed with F2, game record written"

# ---------------------------------------------------------------------------------------
step="duplicate window"
# F3 opens the duplicate window, which asks for a game: Enter takes numbered game 1, three
# minutes a move. Two turns by keyboard alone: PAR through the centre, where the cursor waits,
# then ET written in words.
dup_window() { xdotool search --onlyvisible --name '^Duplicate' 2>/dev/null | head -n 1; }
dup_open() { [[ -n "$(dup_window)" ]]; }
new_game_box() { xdotool search --onlyvisible --name '^Nouvelle partie duplicate$' 2>/dev/null | head -n 1; }
new_game_asked() { [[ -n "$(new_game_box)" ]]; }
new_game_gone() { [[ -z "$(new_game_box)" ]]; }
# The record of the game: its turn lines, once written.
dup_turns() { cat "$work/data/duplicate/"*.jsonl 2>/dev/null | grep -c '"type":"turn"'; }
dup_turns_are() { [[ "$(dup_turns)" == "$1" ]] || { echo "$(dup_turns) turns recorded"; return 1; }; }
xdotool windowfocus --sync "$main_id" || fail "xdotool could not focus the game window"
xdotool key F3 || fail "xdotool could not press F3"
wait_for "the duplicate window opened on F3" 15 dup_open
wait_for "the duplicate window asked for a new game" 15 new_game_asked
xdotool windowfocus --sync "$(new_game_box)" || fail "xdotool could not focus the new-game box"
xdotool key Return || fail "xdotool could not press Return"
wait_for "the new-game box closed on Return" 15 new_game_gone
dup_id=$(dup_window)
xdotool windowfocus --sync "$dup_id" || fail "xdotool could not focus the duplicate window"
# The word lists are read off the interface thread: the first draw comes when they are.
sleep 2
xdotool type --delay 50 par || fail "xdotool could not type par"
xdotool key Return || fail "xdotool could not press Return"
wait_for "the first turn was recorded" 15 dup_turns_are 1
xdotool key Return || fail "xdotool could not press Return" # the next draw
xdotool type --delay 50 "ET I8" || fail "xdotool could not type ET I8"
xdotool key Return || fail "xdotool could not press Return"
wait_for "the second turn was recorded" 15 dup_turns_are 2
grep -q '"answer":"PAR","answerLegal":true,"answerPoints":10' "$work/data/duplicate/"*.jsonl ||
  fail "the first turn's answer is not PAR for 10 points: $(cat "$work/data/duplicate/"*.jsonl)"
grep -q '"answer":"ET","answerLegal":true' "$work/data/duplicate/"*.jsonl ||
  fail "the second turn's answer is not a legal ET: $(cat "$work/data/duplicate/"*.jsonl)"
read -r dx dy < <(window_position "$dup_id")
read -r dw dh < <(xdotool getwindowgeometry --shell "$dup_id" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
dup_drawn() {
  grab duplicate || return 1
  local n
  n=$("$snap" --count-differing "$dx" "$dy" "$dw" "$dh" "$white" "$work/duplicate.png") || return 1
  ((n > dw * dh / 4))
}
wait_for "the duplicate window drew its board" 15 dup_drawn
if [[ -n "$shots" ]]; then
  park_pointer
  sleep 1
  grab duplicate || fail "could not grab the screen"
  "$snap" --crop "$dx" "$dy" "$dw" "$dh" "$work/duplicate.png" "$shots/duplicate.png" ||
    fail "could not save the duplicate window's picture"
  say "saved $shots/duplicate.png"
fi
say "duplicate window ${dw}x${dh}: two turns played by keyboard and recorded"

step="duplicate sheet"
# Ctrl+N asks for a new game: numbered game 282, whose first two draws go back to the bag before
# one stands. The turn is played (nothing entered); its record names the rejected draws, which the
# window announced as they happened; the sheet is kept as a picture.
xdotool key ctrl+n || fail "xdotool could not press Ctrl+N"
wait_for "the duplicate window asked for another game" 15 new_game_asked
xdotool windowfocus --sync "$(new_game_box)" || fail "xdotool could not focus the new-game box"
# The number's field has the keys; its text is replaced by 282.
xdotool key ctrl+a || fail "xdotool could not select the game number"
xdotool type --delay 50 282 || fail "xdotool could not type 282"
xdotool key Return || fail "xdotool could not press Return"
wait_for "the new-game box closed on Return" 15 new_game_gone
xdotool windowfocus --sync "$dup_id" || fail "xdotool could not focus the duplicate window"
dup_game282() { grep -l '"number":282' "$work/data/duplicate/"*.jsonl 2>/dev/null | head -n 1; }
sleep 1
# Nothing entered: Enter alone gives no turn away while time is left, « Valider » (Alt+V) does.
xdotool key alt+v || fail "xdotool could not press Alt+V"
dup_game282_recorded() { [[ -n "$(dup_game282)" ]]; }
wait_for "game 282's first turn was recorded" 15 dup_game282_recorded
grep -q '"rejected":\["AADEEOU","ELNRRST"\]' "$(dup_game282)" ||
  fail "game 282's first turn does not name its rejected draws: $(cat "$(dup_game282)")"
if [[ -n "$shots" ]]; then
  park_pointer
  sleep 1
  grab duplicate || fail "could not grab the screen"
  "$snap" --crop "$dx" "$dy" "$dw" "$dh" "$work/duplicate.png" "$shots/duplicate-sheet.png" ||
    fail "could not save the sheet's picture"
  say "saved $shots/duplicate-sheet.png"
fi
# Out of the way of the main window's buttons for the steps that follow.
xdotool windowunmap --sync "$dup_id" || fail "xdotool could not hide the duplicate window"
say "game 282: two rejected draws announced and recorded, the sheet kept"

# ---------------------------------------------------------------------------------------
step="study window"
# F6 opens « Vocabulaire » with the keyboard in its search field: a draw typed there lists its
# anagrams and its « + 1 » table as the keys come.
study_window() { xdotool search --onlyvisible --name '^Vocabulaire$' 2>/dev/null | head -n 1; }
study_open() { [[ -n "$(study_window)" ]]; }
xdotool windowfocus --sync "$main_id" || fail "xdotool could not focus the game window"
xdotool key F6 || fail "xdotool could not press F6"
wait_for "the study window opened on F6" 20 study_open
study_id=$(study_window)
xdotool windowfocus --sync "$study_id" || fail "xdotool could not focus the study window"
# The word lists are read off the interface thread: the results come when they are.
sleep 3
read -r sx sy < <(window_position "$study_id")
read -r sw sh < <(xdotool getwindowgeometry --shell "$study_id" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
# The results fill the white list under the field with dark words: count the ink in the middle
# of the window, where the list stands (the field's grey hint goes as the keys come, so it stays
# out of the count).
study_ink() {
  grab study >/dev/null || return 1
  "$snap" --count-differing $((sx + 20)) $((sy + 140)) $((sw - 40)) $((sh - 240)) "$white" \
    "$work/study.png"
}
study_empty=$(study_ink) || fail "could not count the study window's pixels"
study_results() {
  local n
  n=$(study_ink) || return 1
  ((n > study_empty + 100)) || { echo "$n pixels of ink, $study_empty before"; return 1; }
}
xdotool type --delay 80 pardon || fail "xdotool could not type pardon"
wait_for "the study window showed results" 20 study_results
if [[ -n "$shots" ]]; then
  park_pointer
  sleep 1
  grab study || fail "could not grab the screen"
  "$snap" --crop "$sx" "$sy" "$sw" "$sh" "$work/study.png" "$shots/study.png" ||
    fail "could not save the study window's picture"
  say "saved $shots/study.png"
fi
xdotool windowunmap --sync "$study_id" || fail "xdotool could not hide the study window"
say "study window ${sw}x${sh}: a draw typed and its words shown"

# ---------------------------------------------------------------------------------------
step="partie libre"
# F7 opens « Partie libre », which asks for a game: one club opponent and the player first (the
# choices of a fresh settings file), game 5 typed in its number field. The rack of game 5 on the
# small word list is EEILOSU: OUI H7, typed in words, is played for 6 points, and the record of
# the game names it, then the computer's reply.
libre_window() { xdotool search --onlyvisible --name '^Partie libre — ' 2>/dev/null | head -n 1; }
libre_open() { [[ -n "$(libre_window)" ]]; }
libre_box() { xdotool search --onlyvisible --name '^Nouvelle partie libre$' 2>/dev/null | head -n 1; }
libre_asked() { [[ -n "$(libre_box)" ]]; }
libre_box_gone() { [[ -z "$(libre_box)" ]]; }
libre_turns() { cat "$work/data/libre/"*.jsonl 2>/dev/null | grep -c '"type":"turn"'; }
libre_turns_are() { [[ "$(libre_turns)" == "$1" ]] || { echo "$(libre_turns) turns recorded"; return 1; }; }
xdotool windowfocus --sync "$main_id" || fail "xdotool could not focus the game window"
xdotool key F7 || fail "xdotool could not press F7"
wait_for "« Partie libre » opened on F7" 15 libre_open
wait_for "« Partie libre » asked for a new game" 15 libre_asked
xdotool windowfocus --sync "$(libre_box)" || fail "xdotool could not focus the new-game box"
# The keys start in the number of opponents; three tabs on (the level, who begins) is the
# game's number.
xdotool key Tab Tab Tab ctrl+a || fail "xdotool could not reach the game's number"
xdotool type --delay 50 5 || fail "xdotool could not type 5"
xdotool key Return || fail "xdotool could not press Return"
wait_for "the new-game box closed on Return" 15 libre_box_gone
libre_id=$(libre_window)
xdotool windowfocus --sync "$libre_id" || fail "xdotool could not focus « Partie libre »"
# The word lists are read off the interface thread: the game is dealt when they are.
sleep 2
xdotool type --delay 50 "OUI H7" || fail "xdotool could not type OUI H7"
xdotool key Return || fail "xdotool could not press Return"
wait_for "the move and the computer's reply were recorded" 15 libre_turns_are 2
libre_record=$(ls "$work/data/libre/"*.jsonl)
grep -q '"seed":5' "$libre_record" || fail "the game is not game 5: $(cat "$libre_record")"
grep '"type":"turn"' "$libre_record" | head -n 1 | grep '"word":"OUI"' | grep -q '"points":6' ||
  fail "the first turn is not OUI for 6 points: $(cat "$libre_record")"
read -r lx ly < <(window_position "$libre_id")
read -r lw lh < <(xdotool getwindowgeometry --shell "$libre_id" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
if [[ -n "$shots" ]]; then
  park_pointer
  sleep 1
  grab libre || fail "could not grab the screen"
  "$snap" --crop "$lx" "$ly" "$lw" "$lh" "$work/libre.png" "$shots/libre.png" ||
    fail "could not save the picture of « Partie libre »"
  say "saved $shots/libre.png"
fi
xdotool windowunmap --sync "$libre_id" || fail "xdotool could not hide « Partie libre »"
say "« Partie libre » ${lw}x${lh}: game 5 dealt, OUI H7 played by keyboard and recorded with the reply"

# ---------------------------------------------------------------------------------------
step="stop command"
rm -f "$work/game/Scores.txt"
click $(info 235 69)
wait_for "the score question opened" 15 box_is_open
save_shot question-box
answer_box Return # "&Oui" is the default button: save the score
# The new-game question stands with its top-left corner at (768, 365).
wait_for "the new-game question opened at (768,365)" 15 box_at 768 365
[[ -f "$work/game/Scores.txt" ]] || fail "Scores.txt was not written after answering Oui"
printf '%s\r\n' "$expected_score" | cmp -s - "$work/game/Scores.txt" ||
  fail "Scores.txt should hold the line '$expected_score' ended by CR LF; it holds:$(od -An -c "$work/game/Scores.txt" | tr -s ' \n' ' ')"
answer_box Escape # "&Non": no new game, the program ends
wait_exit
say "score $expected_score saved with CR LF, game ended with status 0"

# ---------------------------------------------------------------------------------------
step="quit box"
start_game
wait_for "the first rack was dealt" 20 rack_dealt
# With the coach's window open too: quitting the game must still end the program. A click in
# the word field first gives the new window the keyboard.
click $(cmds 150 88)
xdotool key F2 || fail "xdotool could not press F2"
wait_for "the coach window opened on F2" 15 coach_open
# On this small screen it stands over the game (never over its title controls): move it aside
# all the same.
xdotool windowmove "$(coach_window)" 0 300 || fail "xdotool could not move the coach window"
click $(info 442 28)
wait_for "the quit box opened at (804,460)" 15 box_at 804 460
answer_box alt+n
wait_for "the quit box closed on &Non" 15 only_main_window
# The game still answers the quit button: Non kept it running.
click $(info 442 28)
wait_for "the quit box opened again after Non" 15 box_at 804 460
answer_box alt+o
wait_exit
# The game quit with the coach's window open: the settings keep it open for the next run. The
# games that follow start without it, out of the way of their clicks.
conf="$work/config/Brivane/Brivane.conf"
grep -qx 'open=true' "$conf" || fail "the coach's open state was not kept: $(cat "$conf")"
sed -i 's/^open=true$/open=false/' "$conf" || fail "could not edit $conf"
say "Non kept the game, Oui ended it with status 0, the coach's window kept open for the next run"

# ---------------------------------------------------------------------------------------
step="end of the bag"
# A whole game with made-up words: fifteen moves empty the bag, and the question that ends the
# game stands over the window as the last move left it.
end_bag=THOLAEIAAUIGLIWSODNFERTZTAISNSEVESELEHJETUPXEAOITBAIGLUYEOQNICESUMEORMEU?PRATICREFU?RMLANBEKSNNODEAVRD
[[ ${#end_bag} -eq 102 ]] || fail "the end-of-bag game's bag holds ${#end_bag} tiles, not 102"
mkdir "$work/game2" || fail "could not make the second game folder"
cp "$work/game"/{brivane,BrivanGrille.bmp,00.bmp,Brivane.html} "$work/game2/" || fail "could not copy the game"
cp -r "$fixture_os" "$work/game2/Os" || fail "could not copy the word list"
words() { # words FILE WORD...: the word-list file FILE holds these words, CR LF
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$work/game2/Os/$file" || fail "could not write Os/$file"
}
words Mo6.dat EPDEOA
words Mo7.dat ALETOIH
words Mo8.dat ADSITZTR CFZRERIU ECQENIIO FIYGBULA IETOXSAP LNUBAOKR NLEESVSE OFNDEGSW ZUTAPRTE
words Mo9.dat WEHEJULET
words Mx1.dat LECQENIIOEM RSUGETOAMEM
words Mx4.dat IGUAAILALETOIH
start_game "$work/game2" "$end_bag"
wait_for "the first rack was dealt" 20 rack_dealt
# play WORD COL ROW h|v, without waiting: the game takes the keys and clicks in their order.
play() {
  click $(cmds 195 88)
  xdotool type --delay 20 "$1" || fail "xdotool could not type $1"
  click $(square "$2" "$3" 21 21)
  if [[ $4 == h ]]; then click $(cmds 140 237); else click $(cmds 348 237); fi
}
xdotool windowfocus --sync "$main_id" || fail "xdotool could not focus the game window"
for move in "aletoih 8 8 v" "iguaailaletoih 8 1 v" "ofndegsw 3 2 h" "adsitztr 6 1 v" \
  "nleesvse 7 9 h" "wehejulet 10 2 v" "ietoxsap 13 4 v" "fiygbula 4 2 v" "ecqeniio 3 13 h" \
  "rsugetoamem 1 5 h" "zutaprte 2 11 h" "cfzreriu 1 2 v" "lecqeniioem 2 13 h" "lnubaokr 8 7 h"; do
  read -r word c r d <<<"$move"
  play "$word" "$c" "$r" "$d"
done
wait_for "the fourteenth move was laid" 90 tiles_on "9 7" "15 7"
only_main_window || fail "a move of the game was refused"
# Before the last move: the score lines of the fourteenth move and 99 tiles drawn.
grab before_last || fail "could not grab the screen"
score_lines before_last lines_before
read -r ex ey < <(info 16 56)
"$snap" --crop "$ex" "$ey" 50 25 "$work/before_last.png" "$work/count_before.png" || fail "could not crop the drawn count"
play epdeoa 6 10 v
wait_for "the end-of-bag question opened" 30 box_is_open
behind_is_up_to_date() {
  grab behind || return 1
  squares_show behind tile "6 10" "6 12" "6 14" "6 15" || return 1
  score_lines behind lines_behind
  "$snap" --crop "$ex" "$ey" 50 25 "$work/behind.png" "$work/count_behind.png" || return 1
  ! cmp -s "$work/lines_before.png" "$work/lines_behind.png" || {
    echo "the score lines behind the question are those of the move before"
    return 1
  }
  ! cmp -s "$work/count_before.png" "$work/count_behind.png" || {
    echo "the drawn count behind the question is the one before the last move"
    return 1
  }
}
wait_for "the window behind the question showed the last word, its score and the empty bag" 15 behind_is_up_to_date
save_shot end-of-bag-question
answer_box Escape # "&Non": no new game
wait_exit
say "the question stood over the last word, the new score lines and the new drawn count"

# ---------------------------------------------------------------------------------------
step="mes parties"
# The games played above are in the records: F4 opens « Mes parties » on the newest, the whole
# game just played to the end of the bag, and the arrows step through it.
start_game "$work/game2" "$end_bag"
wait_for "the first rack was dealt" 20 rack_dealt
games_window() { xdotool search --onlyvisible --name '^Mes parties$' 2>/dev/null | head -n 1; }
games_open() { [[ -n "$(games_window)" ]]; }
games_closed() { [[ -z "$(games_window)" ]]; }
xdotool windowfocus --sync "$main_id" || fail "xdotool could not focus the game window"
xdotool key F4 || fail "xdotool could not press F4"
wait_for "« Mes parties » opened on F4" 15 games_open
games_id=$(games_window)
read -r gx gy < <(window_position "$games_id")
read -r gw gh < <(xdotool getwindowgeometry --shell "$games_id" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
((gw >= 600 && gh >= 400)) || fail "« Mes parties » is only ${gw}x${gh}"
# games_shot NAME: the window's area of the screen.
games_shot() {
  grab games || return 1
  "$snap" --crop "$gx" "$gy" "$gw" "$gh" "$work/games.png" "$work/$1.png"
}
# The newest game opens by itself and its board shows its first word, the move's tiles marked
# in their own orange.
marked_face='#ffd66e'
games_drawn() {
  games_shot games_first || return 1
  local n
  n=$("$snap" --count-differing 0 0 "$gw" "$gh" "$marked_face" "$work/games_first.png") || return 1
  ((gw * gh - n > 500)) || {
    echo "only $((gw * gh - n)) pixels of marked tiles"
    return 1
  }
}
wait_for "« Mes parties » drew the newest game" 30 games_drawn
# Once the finder has gone over the game the picture stays still.
games_settled() {
  games_shot games_a || return 1
  sleep 1
  games_shot games_b || return 1
  cmp -s "$work/games_a.png" "$work/games_b.png"
}
xdotool windowfocus --sync "$games_id" || fail "xdotool could not focus « Mes parties »"
wait_for "« Mes parties » settled" 60 games_settled
cp "$work/games_b.png" "$work/games_first.png"
# step_shows KEY NAME: after KEY the window differs from the picture NAME.
step_shows() {
  xdotool key "$1" || fail "xdotool could not press $1"
  changed_from() {
    games_shot games_now || return 1
    ! cmp -s "$work/$1.png" "$work/games_now.png"
  }
  wait_for "« Mes parties » changed on $1" 15 changed_from "$2"
  wait_for "« Mes parties » settled after $1" 15 games_settled
  cp "$work/games_b.png" "$work/games_after_$1.png"
}
step_shows Right games_first
step_shows Right games_after_Right
step_shows End games_after_Right
if [[ -n "$shots" ]]; then
  xdotool key End Left Left || fail "xdotool could not press the keys"
  wait_for "« Mes parties » settled" 15 games_settled
  park_pointer
  sleep 1
  games_shot games_readme || fail "could not grab « Mes parties »"
  cp "$work/games_readme.png" "$shots/mes-parties.png" || fail "could not save the picture"
  say "saved $shots/mes-parties.png"
fi
step_shows Home games_after_End
cmp -s "$work/games_first.png" "$work/games_after_Home.png" ||
  fail "Home did not bring back the first move as it was first shown"
xdotool key F4 || fail "xdotool could not press F4"
wait_for "« Mes parties » closed on a second F4" 15 games_closed
answer_quit() { click $(info 442 28); wait_for "the quit box opened" 15 box_is_open; answer_box alt+o; }
answer_quit
wait_exit
say "« Mes parties » opened with F4 on the game just played, stepped with → End Home, closed with F4"

# ---------------------------------------------------------------------------------------
step="sharp at 200 %"
# Drawn at the screen's pixel ratio, a tile's letter goes from ink to cream in a pixel or two;
# a stretched picture fades through many shades, which a line across the letter counts.
x_stop_server
x_start_server 2560x1600 || fail "Xvfb did not start at 2560x1600"
scale=2
start_game "$work/game" "$bag" QT_SCALE_FACTOR=2
[[ "$wx $wy" == "104 54" ]] || fail "the window stands at ($wx,$wy), not centred at (104,54)"
wait_for "the first rack was dealt" 20 rack_dealt
grab sharp || fail "could not grab the screen"
colours=""
for k in 1 2 3 4 5 6 7; do
  read -r lx ly < <(win $((704 + 43 * (k - 1) + 4)) $((199 + 21)))
  n=$("$snap" --distinct "$lx" "$ly" 70 1 "$work/sharp.png") || fail "could not count colours"
  ((n <= 9)) || fail "rack slot $k: $n colours along a line across its letter, more than a sharp edge gives"
  colours+="$n "
done
say "colours along a line across each rack letter: $colours"
if [[ -n "$shots" ]]; then
  # A detail at full size: the centre of the board and the rack.
  park_pointer
  sleep 1
  grab shot || fail "could not grab the screen"
  read -r dx dy < <(win 400 150)
  "$snap" --crop "$dx" "$dy" 1200 620 "$work/shot.png" "$shots/sharp-200.png" || fail "could not save the picture"
  say "saved $shots/sharp-200.png"
fi
answer_quit
wait_exit

step="done"
say "all steps passed in $((SECONDS - started))s"
