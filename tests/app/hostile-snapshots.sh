#!/bin/sh
# Starts the battle with a hostile run snapshot in the preferences (the snapshot is a
# preference value anyone can edit) and checks that it is refused with the field named, the
# run starts afresh, the program exits 0 and no sanitizer reports anything:
#   hostile-snapshots.sh CASE PROGRAM FOLDER
set -u
name=$1
program=$2
folder=$3
rm -rf "$folder"
mkdir -p "$folder/data"
fail() {
  echo "FAIL ($name): $*"
  exit 1
}
# A list of COUNT copies of ITEM, comma-separated.
repeat() {
  awk -v n="$1" -v item="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s%s", (i ? "," : ""), item }'
}
bools() { printf '"Temp_compleated":{"$type":"List<bool>, Holdvane","$values":[%s]}' "$(repeat "$1" false)"; }
perks() { printf '"Perks":{"$type":"List<Perk>, Holdvane","$values":[%s]}' "$(repeat "$1" '{"$type":"Perk, Holdvane"}')"; }

# The members of the case, and what the log must say.
members=""
expected=""
case $name in
stage_negative) members='"Temp_stage":-1000' expected="refused: Temp_stage is -1000" ;;
stage_int_min) members='"Temp_stage":-2147483648' expected="refused: Temp_stage is -2147483648" ;;
stage_zero) members='"Temp_GoldAmount":5' expected="refused: Temp_stage is 0" ;;
stage_int_max) members='"Temp_stage":2147483647' expected="refused: Temp_stage is 2147483647" ;;
stage_1e9) members='"Temp_stage":1000000000' expected="refused: Temp_stage is 1000000000" ;;
stage_beyond_int) members='"Temp_stage":99999999999' expected="Temp_stage is out of range" ;;
wall_int_max) members='"Temp_stage":3,"Temp_BarrikadeHP":2147483647,"Temp_BarrikadeMaxHP":30' \
  expected="refused: Temp_BarrikadeHP is 2147483647" ;;
wall_negative) members='"Temp_stage":3,"Temp_BarrikadeHP":-1,"Temp_BarrikadeMaxHP":30' \
  expected="refused: Temp_BarrikadeHP is -1" ;;
wall_max_int_max) members='"Temp_stage":3,"Temp_BarrikadeHP":30,"Temp_BarrikadeMaxHP":2147483647' \
  expected="refused: Temp_BarrikadeMaxHP is 2147483647" ;;
gold_int_max) members='"Temp_stage":3,"Temp_GoldAmount":2147483647' expected="refused: Temp_GoldAmount is 2147483647" ;;
gold_negative) members='"Temp_stage":3,"Temp_GoldAmount":-1' expected="Temp_GoldAmount is out of range" ;;
perks_5000) members="\"Temp_stage\":60,$(perks 5000)" expected="refused: Perks (entries) is 5000" ;;
completed_100000) members="\"Temp_stage\":3,$(bools 100000)" expected="refused: Temp_compleated (entries) is 100000" ;;
completed_100001) members="\"Temp_stage\":3,$(bools 100001)" expected="has 100001 entries" ;;
*) fail "no such case" ;;
esac
snapshot="{\"\$type\":\"HoldvaneGameManager+TempSaveObject, Holdvane\",\"RunID\":1,$members}"
# The preference store holds the snapshot as one text value.
printf '{"TempSaveLocationData":"%s"}' "$(printf '%s' "$snapshot" | sed 's/"/\\"/g')" >"$folder/data/prefs.json"

"$program" --headless --scene Holdvane --frames 120 --seed 1 --data-dir "$folder/data" >"$folder/out" 2>"$folder/log"
rc=$?
grep -i "refused\|out of bounds\|could not be read\|runtime error\|Sanitizer" "$folder/log" | cut -c1-300
[ $rc -eq 0 ] || fail "exit $rc: $(tail -n 3 "$folder/log")"
! grep -q "runtime error\|AddressSanitizer\|LeakSanitizer" "$folder/log" || fail "a sanitizer report"
grep -qF -- "$expected" "$folder/log" || fail "no line saying '$expected'"
grep -qF "a new run starts with a new wall (30/30)" "$folder/log" || fail "the run did not start afresh"
echo "ok ($name)"
