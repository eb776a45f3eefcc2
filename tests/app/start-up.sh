#!/bin/sh
# The start through the loading scene, run as the program: start-up.sh CASE HOLDVANE WORKDIR
#   fresh_install    an empty folder: the first save is written with the build's data version
#                    (not 0), and a plain second start leaves it byte for byte as it was
#   unreadable_save  a damaged save file is kept aside unchanged before the new save is
#                    written, with one error line naming where it went; the new save reads
#   flag_*           a save with items or coins but no first-entry flag is kept and marked
#   level_*, max_level_*, stack_*
#                    one item's counters far out of range: that item is repaired, the rest
#                    and the coins stay, nothing is set aside
#   entries_60000    a save of 60 000 entries starts and keeps every copy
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
clean() {  # clean LOG: no sanitizer report
  ! grep -q "runtime error\|AddressSanitizer\|LeakSanitizer" "$work/$1.log" || fail "a sanitizer report"
}
# A saved revolver (ID 41) with a stack of three.
revolver='"Persistent_weapons":{"$values":[{"$type":"Items.WeaponItem, Holdvane","IType":0,"ID":41,"lvl":2,"Stats":{"MinDamage":3,"MaxDamage":4,"bulletCount":5,"shotReload":0.5},"amountInStack":3}]}'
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
# Hostile saves through a real start: each ends in a repair, with exit 0, no sanitizer report,
# nothing of the save lost but the damaged numbers (repaired within bounds), and the file as
# read kept beside it where it was changed.
flag_missing_with_items | flag_false_with_items | flag_false_with_coins)
  case $case_name in
  flag_missing_with_items) members="$revolver" ;;
  flag_false_with_items) members="$revolver,\"IsNotFirstEntry\":false" ;;
  *) members='"PersistentGoldAmount":250,"IsNotFirstEntry":false' ;;
  esac
  printf '{"$type":"SaveSystem+SaveObject, Holdvane","Version":1,%s}' "$members" >"$work/data/saveFile.json"
  start first
  clean first
  grep -q "not marked as entered before; it is kept as it is and marked" "$work/first.log" ||
    fail "no warning that the save is kept"
  "$holdvane" --print-save --data-dir "$work/data" >"$work/report" || fail "the save cannot be read"
  grep -q '"isNotFirstEntry": true' "$work/report" || fail "the flag is not set"
  if [ "$case_name" = flag_false_with_coins ]; then
    grep -q '"coins": 250,' "$work/report" || fail "the coins are gone: $(cat "$work/report")"
  else
    grep -q '"id": 41,' "$work/report" || fail "the saved revolver is gone: $(cat "$work/report")"
    [ "$(grep -c '"kind":' "$work/report")" -eq 1 ] || fail "a starting pistol was added: $(cat "$work/report")"
  fi
  ;;
level_int_max | level_1e9 | max_level_int_max | stack_int_max | stack_1e9 | stack_negative)
  case $case_name in
  level_int_max) counters='"lvl":2147483647,"MaxLvl":5' expected="has lvl 2147483647 outside 1 to 100000; its level is set to 5" ;;
  level_1e9) counters='"lvl":1000000000,"MaxLvl":5' expected="has lvl 1000000000 outside 1 to 100000; its level is set to 5" ;;
  max_level_int_max) counters='"lvl":3,"MaxLvl":2147483647' expected="has MaxLvl 2147483647 outside 0 to 100000" ;;
  stack_int_max) counters='"lvl":3,"MaxLvl":5,"amountInStack":2147483647' expected="its stack to 1000000 and" ;;
  stack_1e9) counters='"lvl":3,"MaxLvl":5,"amountInStack":1000000000' expected="its stack to 1000000 and" ;;
  *) counters='"lvl":3,"MaxLvl":5,"amountInStack":-3' expected="its stack to 0 and" ;;
  esac
  printf '{"$type":"SaveSystem+SaveObject, Holdvane","Version":1,"IsNotFirstEntry":true,"PersistentGoldAmount":500,%s}' \
    "$(printf '%s' "$revolver" | sed "s/\"amountInStack\":3}/\"amountInStack\":3},{\"\$type\":\"Items.WeaponItem, Holdvane\",\"IType\":1,\"ID\":40,$counters}/")" \
    >"$work/data/saveFile.json"
  cp "$work/data/saveFile.json" "$work/as-read.json"
  start first
  clean first
  grep "SaveSystem Load: the saved Pistol" "$work/first.log"
  grep "SaveSystem Load: the saved Pistol (common, level .*, ID 40) has " "$work/first.log" | grep -qF "$expected" ||
    fail "no warning names the repair ($expected)"
  ! ls "$work/data" | grep -q 'corrupt' || fail "the save was set aside"
  # The file is rewritten at the next save point (the item repaired, the file as read kept
  # beside it); until then it is as it was, and the report still names the item.
  "$holdvane" --print-save --data-dir "$work/data" >"$work/report" || fail "the save cannot be read"
  grep -q '"coins": 500,' "$work/report" || fail "the coins are gone"
  grep -q '"id": 41,' "$work/report" || fail "the sound revolver is gone"
  ;;
entries_60000)
  # 60 000 entries (7 MB, within the limit) read, and the menu opens, as any save does.
  awk 'BEGIN { printf "{\"$type\":\"SaveSystem+SaveObject, Holdvane\",\"Version\":1,\"IsNotFirstEntry\":true,\"Persistent_weapons\":{\"$values\":["
    for (i = 0; i < 60000; i++) printf "%s{\"$type\":\"Items.WeaponItem, Holdvane\",\"ID\":%d,\"Stats\":{\"MaxDamage\":20,\"bulletCount\":12,\"shotReload\":0.25},\"lvl\":1,\"amountInStack\":1}", (i ? "," : ""), 1000 + i
    printf "]}}" }' >"$work/data/saveFile.json"
  start first
  clean first
  "$holdvane" --print-save --data-dir "$work/data" >"$work/report" || fail "the save cannot be read"
  # (equal items may be gathered into one stack by the start: the copies are what count)
  copies=$(sed -n 's/^        "stack": \([0-9]*\),$/\1/p' "$work/report" | awk '{ s += $1 } END { print s }')
  [ "$copies" -eq 60000 ] || fail "the save holds $copies copies, not the 60 000 entries read"
  ;;
*)
  fail "no case $case_name"
  ;;
esac
