#!/bin/sh
# The managing automatic player and the developer's loadout, as the program:
# auto-manage.sh CASE HOLDVANE WORKDIR
#   campaign  `--auto --runs 3` from a fresh folder: every summary says what the menu did
#             before its run and which weapon was in hand; coins were spent, and the save's
#             coins are the runs' gold less what was spent
#   leave     `--auto --runs 2 --leave-at 3`: each run is left from the pause panel at stage 3,
#             and the second run still follows
#   loadout   `--loadout Rifle:rare:3 --loadout-ammo ExplosiveAmmo` on a fresh folder: the run
#             is played with that rifle and ammunition; the same folder, now holding
#             progress, is refused with exit 2 and changes nothing
set -u
case_name=$1
holdvane=$2
work=$3
rm -rf "$work"
mkdir -p "$work/data"
fail() {
  echo "auto-manage $case_name: $1" >&2
  exit 1
}
field() {  # field NAME FILE: the number NAME of every summary line, one per line
  grep '^{"seed":' "$2" | sed "s/.*\"$1\":\([0-9]*\).*/\1/"
}
case $case_name in
campaign)
  "$holdvane" --headless --auto --runs 3 --seed 1 --data-dir "$work/data" >"$work/out" 2>"$work/log" ||
    fail "the runs did not end with exit 0: $(tail -n 5 "$work/log")"
  [ "$(grep -c '^{"seed":1,' "$work/out")" -eq 3 ] || fail "expected three summaries: $(cat "$work/out")"
  for key in fused upgraded equipped coins_spent first_death_stage wall_fell_stage stage_times run_seconds; do
    [ "$(grep -c "\"$key\":" "$work/out")" -eq 3 ] || fail "a summary has no $key"
  done
  grep '^{"seed":1,' "$work/out" | grep -vq '"weapon":{"kind":"[A-Za-z0-9]*","quality":"[a-z]*","level":[0-9]*}' &&
    fail "a summary does not name the weapon in hand"
  first=$(field coins_spent "$work/out" | head -n 1)
  [ "$first" -eq 0 ] || fail "the first run (straight into the battle) spent $first coins"
  spent=$(field coins_spent "$work/out" | awk '{ s += $1 } END { print s }')
  [ "$spent" -gt 0 ] || fail "three runs spent no coins: $(cat "$work/out")"
  gold=$(field gold "$work/out" | awk '{ s += $1 } END { print s }')
  "$holdvane" --print-save --data-dir "$work/data" >"$work/save" || fail "the save cannot be read"
  coins=$(sed -n 's/^    "coins": \([0-9]*\),$/\1/p' "$work/save")
  [ "$coins" -eq $((gold - spent)) ] || fail "the save holds $coins coins; the runs gathered $gold and spent $spent"
  ;;
leave)
  "$holdvane" --headless --auto --runs 2 --leave-at 3 --seed 2 --data-dir "$work/data" >"$work/out" 2>"$work/log" ||
    fail "the runs did not end with exit 0: $(tail -n 5 "$work/log")"
  [ "$(grep -c '^{"seed":2,"stage_reached":3,.*"left":true' "$work/out")" -eq 2 ] ||
    fail "expected two runs left at stage 3: $(cat "$work/out")"
  ;;
loadout)
  "$holdvane" --headless --auto --seed 3 --until-stage 2 --loadout Rifle:rare:3 --loadout-ammo ExplosiveAmmo \
    --data-dir "$work/data" >"$work/out" 2>"$work/log" || fail "the run failed: $(tail -n 5 "$work/log")"
  tail -n 1 "$work/out" | grep -q '"weapon":{"kind":"Rifle","quality":"rare","level":3},"ammo":"ExplosiveAmmo"' ||
    fail "the run was not played with the loadout: $(tail -n 1 "$work/out")"
  "$holdvane" --print-save --data-dir "$work/data" >"$work/save1" || fail "the save cannot be read"
  "$holdvane" --headless --auto --seed 3 --until-stage 2 --loadout Pistol:common:1 --data-dir "$work/data" \
    >"$work/out2" 2>"$work/log2"
  rc=$?
  [ $rc -eq 2 ] || fail "a folder with progress was not refused (exit $rc)"
  grep -q -- "--loadout needs a fresh data folder" "$work/log2" || fail "the refusal does not say why: $(cat "$work/log2")"
  "$holdvane" --print-save --data-dir "$work/data" >"$work/save2" || fail "the save cannot be read"
  cmp -s "$work/save1" "$work/save2" || fail "the refused start changed the save"
  ;;
*)
  fail "unknown case"
  ;;
esac
exit 0
