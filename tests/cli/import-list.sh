#!/usr/bin/env bash
# brivane --import-list FILE NAME, as a player runs it: the report on standard output and exit
# status 0, or a clear message on standard error and exit status 1 with nothing left behind.
# Usage: import-list.sh GAME WORK
set -u
game=$1
work=$2
rm -rf -- "$work"
mkdir -p -- "$work/in" "$work/data"
export BRIVANE_DATA_DIR=$work/data ASAN_OPTIONS=detect_leaks=0
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A Latin-1 list with CR LF line ends, an empty line and a one-letter line.
printf 'qi\r\nwok\r\nZENS\r\nt\351l\351\r\n\r\nx\r\n' >"$work/in/club.txt"
out=$("$game" --import-list "$work/in/club.txt" "Mon club" 2>"$work/err")
status=$?
[ "$status" = 0 ] || fail "good list: exit status $status ($(cat "$work/err"))"
grep -q 'Liste « Mon club » : 4 mots gardés sur 6 lignes (Latin-1)' <<<"$out" || fail "report: $out"
grep -q '  une seule lettre : 1 (« x »)' <<<"$out" || fail "report of drops: $out"
[ "$(cat "$work/data/lists/Mon club/Os/Mo4.dat")" = "$(printf 'TELE\nZENS')" ] ||
    fail "Mo4.dat: $(cat "$work/data/lists/Mon club/Os/Mo4.dat")"
[ "$(ls "$work/data/lists/Mon club/Os" | wc -l)" = 14 ] || fail "not fourteen files"

before=$(cd "$work" && find . -path ./in -prune -o -print | sort)
head -c 1000 /dev/zero >"$work/in/zeros.bin"
printf '1\n2\n' >"$work/in/nothing.txt"
mkfifo "$work/in/pipe"
truncate -s 200M "$work/in/big.txt"
# file, name, what the message must say
while IFS='|' read -r file name says; do
    out=$("$game" --import-list "$file" "$name" 2>"$work/err")
    status=$?
    [ "$status" = 1 ] || fail "$file as '$name': exit status $status"
    [ -z "$out" ] || fail "$file as '$name': printed $out"
    grep -q -- "$says" "$work/err" || fail "$file as '$name': said $(cat "$work/err")"
    after=$(cd "$work" && find . -path ./in -prune -o -print | sort)
    [ "$after" = "$before" ] || fail "$file as '$name' left: $(diff <(echo "$before") <(echo "$after"))"
done <<LIST
$work/in/zeros.bin|zeros|octets binaires
$work/in/nothing.txt|nothing|aucun mot
$work/in/pipe|pipe|n'est pas un fichier ordinaire
$work/in|folder|est un dossier
$work/in/big.txt|big|trop gros
$work/in/none.txt|none|n'existe pas
$work/in/club.txt|../outside|Nom refusé
$work/in/club.txt|a/b|barre oblique
LIST
out=$("$game" --import-list "$work/in/club.txt" 2>"$work/err")
[ $? = 1 ] && grep -q usage "$work/err" || fail "missing name: $(cat "$work/err")"

# Without a folder named for the run, the list goes where the game reads the player's lists.
out=$(env -u BRIVANE_DATA_DIR XDG_DATA_HOME="$work/xdg" HOME="$work/home" \
    "$game" --import-list "$work/in/club.txt" "Chez moi" 2>"$work/err")
[ $? = 0 ] || fail "default folder: $(cat "$work/err")"
[ -f "$work/xdg/Brivane/Brivane/lists/Chez moi/Os/Mo2.dat" ] ||
    fail "default folder: $(cd "$work" && find xdg home 2>/dev/null)"

[ "$failures" = 0 ] || exit 1
echo "import-list: all checks passed"
