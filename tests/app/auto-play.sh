#!/bin/sh
# The automatic player, run as the program: auto-play.sh CASE HOLDVANE WORKDIR
#   same_run     two fresh data folders, one seed: the same stage lines and the same summary
#   until_stage  --until-stage 2 ends with exit 0 once stage 2 is reached: stage 1's line, then
#                the summary; standard output carries nothing else
#   run_ends     with no stage limit a whole run plays to its result: the first revive is
#                watched, the second death ends the run and the result is closed; exit 0, the
#                summary says the revive was used, and a second fresh folder prints the same
set -u
case_name=$1
holdvane=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "auto-play $case_name: $1" >&2
  exit 1
}
run() {  # run FOLDER OUT [ARGS...]
  folder=$1
  out=$2
  shift 2
  mkdir -p "$folder"
  "$holdvane" --headless --auto --seed 1 --data-dir "$folder" "$@" >"$out" 2>"$out.log"
}
summary_ok() {  # the last line is the JSON summary with every field
  last=$(tail -n 1 "$1")
  for key in seed stage_reached stages_completed kills gold items perks revive_used frames game_seconds; do
    printf '%s' "$last" | grep -q "\"$key\":" || fail "the summary has no $key: $last"
  done
  printf '%s' "$last" | grep -q '^{"seed":1,' || fail "the summary does not start with the seed: $last"
}
case $case_name in
same_run)
  run "$work/a" "$work/a.out" --until-stage 4 || fail "the first run failed"
  run "$work/b" "$work/b.out" --until-stage 4 || fail "the second run failed"
  summary_ok "$work/a.out"
  grep -q '^stage 1 wall ' "$work/a.out" || fail "no line for stage 1"
  cmp "$work/a.out" "$work/b.out" || fail "two runs of one seed differ"
  ;;
until_stage)
  run "$work/a" "$work/a.out" --until-stage 2 || fail "the run did not end with exit 0"
  [ "$(wc -l <"$work/a.out")" -eq 2 ] || fail "expected stage 1's line and the summary: $(cat "$work/a.out")"
  head -n 1 "$work/a.out" | grep -Eq '^stage 1 wall [0-9]+/[0-9]+ gold [0-9]+ items [^ ]+ perks [^ ]+$' ||
    fail "stage 1's line: $(head -n 1 "$work/a.out")"
  summary_ok "$work/a.out"
  grep -q '"stage_reached":2,"stages_completed":1,' "$work/a.out" || fail "stage 2 not reached: $(tail -n 1 "$work/a.out")"
  ;;
run_ends)
  run "$work/a" "$work/a.out" --frames 20000 || fail "the run did not end with exit 0"
  summary_ok "$work/a.out"
  grep -q '"revive_used":true' "$work/a.out" || fail "the revive was not taken: $(tail -n 1 "$work/a.out")"
  frames=$(tail -n 1 "$work/a.out" | sed 's/.*"frames":\([0-9]*\).*/\1/')
  [ "$frames" -lt 20000 ] || fail "the run did not reach its result"
  run "$work/b" "$work/b.out" --frames 20000 || fail "the second run failed"
  cmp "$work/a.out" "$work/b.out" || fail "two whole runs of one seed differ"
  ;;
*)
  fail "no case $case_name"
  ;;
esac
