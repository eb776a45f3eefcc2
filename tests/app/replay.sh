#!/bin/sh
# Replays through the program: replay.sh CASE PROGRAM FIXTURE FOLDER
#   auto_summary    a recorded --headless --auto run replays to the same summary line
#   window_fixture  the window run recorded under Xvfb (tests/app/data) replays headless with
#                   every world check equal (exit 77, a skip, when this build is not the one
#                   that recorded it: the replay says it would not play the same)
#   edited_byte     a byte of the fixture changed in its middle: refused or stopped, exit 1
#   cut_short       the fixture cut in its middle plays up to the cut, says so and exits 1
#   kept_runs       every run keeps its replay in the data folder; only the last five stay
#   record_fifo     --record onto a FIFO is refused and the FIFO left as it is
# FOLDER is emptied first.
set -u
name=$1
program=$2
fixture=$3
folder=$4
rm -rf "$folder"
mkdir -p "$folder"

fail() {
  echo "FAIL ($name): $*"
  exit 1
}
show() { cat "$folder/out" "$folder/log" 2>/dev/null; }

# replay FILE: plays it headless into $folder/out and $folder/log; its exit code in $rc.
replay() {
  "$program" --headless --replay "$1" >"$folder/out" 2>"$folder/log"
  rc=$?
}

case $name in
  auto_summary)
    "$program" --headless --auto --until-stage 3 --seed 21 --data-dir "$folder/data" --record "$folder/run.hvreplay" \
      >"$folder/recorded" 2>"$folder/recorded.log" || fail "the recorded run exited $?"
    replay "$folder/run.hvreplay"
    show
    [ $rc -eq 0 ] || fail "the replay exited $rc"
    grep -q "world checks equal" "$folder/log" || fail "no line saying the world checks were equal"
    [ "$(tail -n 1 "$folder/out")" = "$(tail -n 1 "$folder/recorded")" ] ||
      fail "the summary differs: recorded '$(tail -n 1 "$folder/recorded")'"
    ;;
  window_fixture)
    replay "$fixture"
    show
    if [ $rc -ne 0 ] && grep -q "recorded with another build\|recorded with another platform" "$folder/log"; then
      exit 77
    fi
    [ $rc -eq 0 ] || fail "the replay exited $rc (after a change meant to alter results, raise the simulation version \
and record the fixture again with tools/record-replay-fixture.sh)"
    checks=$(sed -n 's/.*frames played, \([0-9]*\) world checks equal.*/\1/p' "$folder/log")
    [ "${checks:-0}" -ge 10 ] || fail "only ${checks:-no} world checks"
    ;;
  edited_byte | cut_short)
    size=$(wc -c <"$fixture")
    cp "$fixture" "$folder/edited.hvreplay"
    if [ "$name" = edited_byte ]; then
      printf '\377' | dd of="$folder/edited.hvreplay" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
      [ "$(cmp "$fixture" "$folder/edited.hvreplay" | wc -l)" -eq 1 ] || fail "the byte was not changed"
    else
      head -c $((size / 2)) "$fixture" >"$folder/edited.hvreplay"
    fi
    replay "$folder/edited.hvreplay"
    show
    [ $rc -eq 1 ] || fail "exit $rc, not 1"
    grep -q "AddressSanitizer\|runtime error" "$folder/log" && fail "a sanitizer report"
    if [ "$name" = edited_byte ]; then
      grep -q "damaged at frame [0-9]\|differs at frame [0-9]\|cut short after frame [0-9]" "$folder/log" ||
        fail "no line naming the frame"
    else
      grep -q "cut short after frame [0-9]" "$folder/log" || fail "no line saying it was cut short"
    fi
    ;;
  kept_runs)
    for i in 1 2 3 4 5 6 7; do
      "$program" --headless --frames 3 --seed $i --data-dir "$folder/data" >/dev/null 2>"$folder/log" ||
        fail "run $i exited $?"
    done
    n=$(ls "$folder/data/replays" | wc -l)
    [ "$n" -eq 5 ] || fail "$n replays kept, not 5: $(ls "$folder/data/replays")"
    newest=$(ls "$folder/data/replays" | tail -n 1)
    replay "$folder/data/replays/$newest"
    show
    [ $rc -eq 0 ] || fail "the newest kept replay exited $rc"
    grep -q "Random seed 7" "$folder/log" || fail "the newest kept replay is not the last run's"
    ;;
  record_fifo)
    mkfifo "$folder/fifo" || exit 77
    "$program" --headless --frames 3 --data-dir "$folder/data" --record "$folder/fifo" >"$folder/out" 2>"$folder/log"
    rc=$?
    show
    [ $rc -eq 2 ] || fail "exit $rc, not 2"
    grep -q "a FIFO" "$folder/log" || fail "no line naming the FIFO"
    [ -p "$folder/fifo" ] || fail "the FIFO was replaced"
    ;;
  *)
    fail "no such case"
    ;;
esac
exit 0
