#!/usr/bin/env bash
# `brivane --export RECORD OUT` as a batch user runs it: exit 0 and a whole report, or a clear
# message, exit 1 and no file written or replaced.
#
# Usage: export.sh BRIVANE RECORD WORK [DUPLICATE_RECORD]
#   BRIVANE           the built game
#   RECORD            a good classic game record
#   WORK              a scratch folder (emptied first)
#   DUPLICATE_RECORD  a duplicate game's record, for its club sheet
set -uo pipefail
brivane=$1
record=$2
work=$3
duplicate_record=${4:-}
rm -rf "$work"
mkdir -p "$work" || exit 2
# The game's own word lists, beside it.
export BRIVANE_WORDS_DIR
BRIVANE_WORDS_DIR=$(dirname "$brivane")/Os
# A session that names a display that is not there: the export needs none.
export DISPLAY=:97 QT_QPA_PLATFORM=xcb
failures=0

# run EXPECTED_STATUS WORD_OF_MESSAGE ARGS...: the exit status, and WORD in what it printed.
run() {
  local expected=$1 word=$2 status=0
  shift 2
  "$brivane" --export "$@" >"$work/out.txt" 2>&1 || status=$?
  if ((status != expected)); then
    echo "FAIL: brivane --export $* exited with $status, not $expected: $(cat "$work/out.txt")"
    failures=$((failures + 1))
  elif [[ -n "$word" ]] && ! grep -qF -- "$word" "$work/out.txt"; then
    echo "FAIL: brivane --export $* did not say '$word': $(cat "$work/out.txt")"
    failures=$((failures + 1))
  else
    echo "ok: brivane --export $* -> $status"
  fi
}
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

head -c 300 "$record" >"$work/damaged.jsonl"
printf 'old report\n' >"$work/kept.pdf"
mkdir "$work/folder.html"

run 0 "" "$record" "$work/report.html"
check "the HTML page is written whole" grep -q '</html>' "$work/report.html"
check "the HTML page refers to no outside file" \
  bash -c "! grep -Eo '(src|href)=\"[^\"#d][^\"]*\"' '$work/report.html' | grep -v '=\"data:' | grep -q ."
run 0 "" "$record" "$work/report.pdf"
check "the PDF is written whole" bash -c "head -c 5 '$work/report.pdf' | grep -q '%PDF-' && tail -c 8 '$work/report.pdf' | grep -q '%%EOF'"

run 1 "damaged.jsonl" "$work/damaged.jsonl" "$work/a.html"
run 1 "missing.jsonl" "$work/missing.jsonl" "$work/b.html"
run 1 "extension" "$record" "$work/c.txt"
run 1 "d.pdf" "$record" "$work/no/such/folder/d.pdf"
run 1 "folder.html" "$record" "$work/folder.html"
run 1 "damaged.jsonl" "$work/damaged.jsonl" "$work/kept.pdf"
run 1 "Usage" "$record"
# The club sheet of a duplicate game as CSV; a classic game has none.
if [[ -n "$duplicate_record" ]]; then
  run 0 "" "$duplicate_record" "$work/sheet.csv"
  check "the sheet has its header and a row a turn" \
    bash -c "head -1 '$work/sheet.csv' | grep -q \$'^\\xEF\\xBB\\xBFTour;Tirage;Rejets;Top;' && [[ \$(wc -l <'$work/sheet.csv') == 3 ]]"
  check "the sheet is UTF-8" grep -q 'Coordonnée du top' "$work/sheet.csv"
fi
run 1 "pas une partie duplicate" "$record" "$work/classic.csv"
# Never over the record it reads, by its own name, through a link or a hard link, nor into the
# folders of the game's records.
cp "$record" "$work/self.html"
ln -s self.html "$work/link.html"
ln "$work/self.html" "$work/hard.html"
mkdir -p "$work/data/parties" "$work/data/duplicate"
run 1 "la partie elle-même" "$work/self.html" "$work/self.html"
run 1 "la partie elle-même" "$work/self.html" "$work/link.html"
run 1 "la partie elle-même" "$work/self.html" "$work/hard.html"
BRIVANE_DATA_DIR="$work/data" run 1 "dossier des parties" "$record" "$work/data/parties/r.html"
BRIVANE_DATA_DIR="$work/data" run 1 "dossier des parties" "$record" "$work/data/duplicate/r.pdf"
check "the record refused as a target is unchanged" cmp -s "$record" "$work/self.html"
check "nothing written in the records folders" bash -c "[[ -z \$(find '$work/data' -type f) ]]"
rm -rf "$work/self.html" "$work/link.html" "$work/hard.html" "$work/data"
# A report cut short by a file-size limit is never left behind: the old file stays.
(
  ulimit -f 20
  run 1 "kept.pdf" "$record" "$work/kept.pdf"
  exit "$failures"
) || failures=$((failures + 1))
check "a failed export leaves the old file as it was" grep -qx 'old report' "$work/kept.pdf"
check "a failed export writes nothing" \
  bash -c "cd '$work' && [[ \$(ls -A | grep -v '^sheet.csv\$' | sort | tr '\n' ' ') == 'damaged.jsonl folder.html kept.pdf out.txt report.html report.pdf ' ]]"

((failures == 0)) || {
  echo "$failures failure(s)"
  exit 1
}
echo "all export checks passed"
