#!/bin/sh
# The start through the loading scene, run as the program: start-up.sh CASE HOLDVANE WORKDIR
#   fresh_install    an empty folder: the first save is written with the build's data version
#                    (not 0), and a plain second start leaves it byte for byte as it was
#   unreadable_save  a damaged save file is kept aside unchanged before the new save is
#                    written, with one error line naming where it went; the new save reads
set -u
case_name=$1
holdvane=$2
work=$3
rm -rf "$work"
mkdir -p "$work/data"
fail() {
  echo "start-up $case_name: $1" >&2
  exit 1
}
start() {  # start LOG: a plain start of a few seconds, headless
  "$holdvane" --headless --frames 200 --seed 1 --data-dir "$work/data" >"$work/$1.out" 2>"$work/$1.log" ||
    fail "the start failed: $(cat "$work/$1.log")"
}
case $case_name in
fresh_install)
  start first
  [ -f "$work/data/saveFile.json" ] || fail "no save file after the first start"
  "$holdvane" --print-save --data-dir "$work/data" >"$work/report" || fail "the first save cannot be read"
  grep -q '"isNotFirstEntry": true' "$work/report" || fail "the first save has no first-entry flag: $(cat "$work/report")"
  grep -q '"version": 0' "$work/report" && fail "the first save was written with data version 0"
  grep -Eq '"version": [1-9]' "$work/report" || fail "the first save has no data version: $(cat "$work/report")"
  cp "$work/data/saveFile.json" "$work/first.json"
  start second
  cmp -s "$work/first.json" "$work/data/saveFile.json" || fail "a plain second start changed the save file"
  ;;
unreadable_save)
  printf '{"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":12' >"$work/damaged.json"
  cp "$work/damaged.json" "$work/data/saveFile.json"
  start first
  kept=$(ls "$work/data" | grep -c '^saveFile\.json\.corrupt-')
  [ "$kept" -eq 1 ] || fail "expected one kept-aside copy, found $kept: $(ls "$work/data")"
  cmp -s "$work/damaged.json" "$work/data"/saveFile.json.corrupt-* || fail "the kept-aside copy differs from the damaged file"
  grep -q 'cannot be read.*it was kept as' "$work/first.log" || fail "no line says where the damaged file went"
  "$holdvane" --print-save --data-dir "$work/data" >/dev/null || fail "the new save cannot be read"
  ;;
*)
  fail "no case $case_name"
  ;;
esac
