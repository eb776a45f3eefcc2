#!/bin/sh
# --export-save and --import-save from the command line:
#   progress-transfer.sh CASE PROGRAM FOLDER
# round_trip  a played folder exported and imported into a fresh one: the same coins, items and
#             best stage; importing over progress keeps the replaced progress aside as an export
# refused     damaged exports (checksum, truncated, not an export) exit 1 and change nothing
# fifo        an export onto a FIFO is refused at once, the FIFO left as it is
# in_use      a folder held by a running game is neither exported nor imported
set -u
name=$1
program=$2
folder=$3
rm -rf "$folder"
mkdir -p "$folder"

fail() {
  echo "FAIL ($name): $*"
  exit 1
}

# The save's coins, best stage and item count, as --print-save reports them.
holdings() {
  "$program" --print-save --data-dir "$1" 2>/dev/null |
    awk '/"coins"/ {c=$2} /"bestStage"/ {b=$2} /"kind"/ {n++} END {print c b n+0}'
}

# A run to stage STAGE, left there and paid: coins, items and a best stage in the folder.
play() {
  "$program" --headless --auto --seed 3 --leave-at "${2:-3}" --data-dir "$1" >/dev/null 2>&1 || fail "the run in $1 failed"
}

case $name in
round_trip)
  play "$folder/a"
  "$program" --export-save "$folder/out.json" --data-dir "$folder/a" || fail "export exit $?"
  "$program" --import-save "$folder/out.json" --data-dir "$folder/b" || fail "import exit $?"
  want=$(holdings "$folder/a")
  got=$(holdings "$folder/b")
  echo "exported: $want imported: $got"
  [ "$want" = "$got" ] || fail "the imported folder holds $got, the exported one $want"
  # Over other progress: replaced, the old kept aside as an export that imports back.
  play "$folder/c" 2
  before=$(holdings "$folder/c")
  [ "$before" != "$want" ] || fail "the two folders hold the same progress"
  out=$("$program" --import-save "$folder/out.json" --data-dir "$folder/c") || fail "import over progress exit $?"
  echo "$out"
  [ "$(holdings "$folder/c")" = "$want" ] || fail "the import over progress did not replace it"
  kept=$(ls "$folder/c" | grep -- '-before-import\.json$') || fail "nothing kept aside"
  "$program" --import-save "$folder/c/$kept" --data-dir "$folder/d" || fail "the kept progress does not import"
  [ "$(holdings "$folder/d")" = "$before" ] || fail "the kept progress is not what was replaced"
  ;;
refused)
  play "$folder/a"
  play "$folder/b"
  "$program" --export-save "$folder/good.json" --data-dir "$folder/a" || fail "export exit $?"
  sed 's/"checksum": "./"checksum": "x/' "$folder/good.json" >"$folder/checksum.json"
  head -c 300 "$folder/good.json" >"$folder/truncated.json"
  cp "$folder/b/saveFile.json" "$folder/plain-save.json"
  (cd "$folder/b" && ls -l && cat saveFile.json prefs.json) >"$folder/before"
  for bad in checksum truncated plain-save missing; do
    out=$("$program" --import-save "$folder/$bad.json" --data-dir "$folder/b" 2>&1)
    rc=$?
    echo "$bad: $out"
    [ $rc -eq 1 ] || fail "$bad: exit $rc"
    printf '%s' "$out" | grep -q "is refused" || fail "$bad: no reason given"
  done
  (cd "$folder/b" && ls -l && cat saveFile.json prefs.json) >"$folder/after"
  cmp -s "$folder/before" "$folder/after" || fail "a refused import changed the folder"
  ;;
fifo)
  play "$folder/a"
  mkfifo "$folder/pipe" || exit 77
  out=$(timeout 20 "$program" --export-save "$folder/pipe" --data-dir "$folder/a" 2>&1)
  rc=$?
  echo "$out"
  [ $rc -eq 1 ] || fail "exit $rc"
  [ -p "$folder/pipe" ] || fail "the FIFO was replaced"
  ;;
in_use)
  play "$folder/a"
  "$program" --export-save "$folder/out.json" --data-dir "$folder/a" || fail "export exit $?"
  "$program" --headless --frames 100000 --data-dir "$folder/a" >/dev/null 2>"$folder/game.log" &
  game=$!
  # Until the game holds the folder: it logs only once it has taken it. (Probing with an
  # export could take the lock first and make the game give up.)
  tries=0
  until [ -s "$folder/game.log" ]; do
    tries=$((tries + 1))
    [ $tries -lt 300 ] || { kill "$game"; fail "the game never started"; }
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$folder/game.log")"
  for command in --export-save --import-save; do
    out=$("$program" $command "$folder/out.json" --data-dir "$folder/a" 2>&1)
    rc=$?
    echo "$command: $out"
    [ $rc -eq 1 ] || { kill "$game"; fail "$command exit $rc"; }
    printf '%s' "$out" | grep -q "in use" || { kill "$game"; fail "$command: no reason given"; }
  done
  kill "$game"
  wait "$game"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "ok ($name)"
