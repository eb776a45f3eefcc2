#!/bin/sh
# Runs in a row through the menu, as the program: auto-runs.sh HOLDVANE WORKDIR
# `--auto --auto-policy keep --runs 3` from a fresh folder plays three runs (the first through the fresh-install
# jump to the battle, the others started from the menu) and prints one summary line per run.
# Afterwards the save holds the coins of the three runs and the items they gathered, and a
# plain restart of the program changes none of it.
set -u
holdvane=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"
fail() {
  echo "auto-runs: $1" >&2
  exit 1
}
"$holdvane" --headless --auto --auto-policy keep --runs 3 --seed 1 --data-dir "$work/data" >"$work/out" 2>"$work/log" ||
  fail "the runs did not end with exit 0: $(tail -n 5 "$work/log")"
summaries=$(grep -c '^{"seed":1,' "$work/out")
[ "$summaries" -eq 3 ] || fail "expected three summary lines, got $summaries: $(cat "$work/out")"
grep -v '^{"seed":1,' "$work/out" | grep -qv '^stage [0-9]* wall ' && fail "standard output has other lines: $(cat "$work/out")"

"$holdvane" --print-save --data-dir "$work/data" >"$work/save1" || fail "the save cannot be read after the runs"
# The coins are those the three runs gathered (a fresh install starts with none).
gold=$(grep '^{"seed":1,' "$work/out" | sed 's/.*"gold":\([0-9]*\).*/\1/' | awk '{ s += $1 } END { print s }')
coins=$(sed -n 's/^    "coins": \([0-9]*\),$/\1/p' "$work/save1")
[ "$coins" = "$gold" ] || fail "the save holds $coins coins, the runs gathered $gold"
# Every gathered item is in the save: one more copy for each beside the starting pistol.
gathered=$(grep '^{"seed":1,' "$work/out" | grep -o '"template":' | wc -l)
copies=$(sed -n 's/^        "stack": \([0-9]*\),$/\1/p' "$work/save1" | awk '{ s += $1 } END { print s }')
[ "$copies" -eq $((gathered + 1)) ] || fail "the save holds $copies copies; the runs gathered $gathered beside the pistol"
[ "$gathered" -gt 0 ] || fail "three runs gathered no item: the test shows nothing"

# A plain restart (through the loading scene into the menu) changes nothing that is saved.
"$holdvane" --headless --frames 300 --seed 5 --data-dir "$work/data" >/dev/null 2>"$work/log2" ||
  fail "the restart failed: $(tail -n 5 "$work/log2")"
"$holdvane" --print-save --data-dir "$work/data" >"$work/save2" || fail "the save cannot be read after the restart"
diff "$work/save1" "$work/save2" >&2 || fail "the restart changed the save"
exit 0
