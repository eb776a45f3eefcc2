#!/bin/sh
# Runs --print-save against a hostile save file (or the program with a hostile argument)
# and checks what the program says:
#   hostile-saves.sh CASE PROGRAM FIXTURES FOLDER
# FIXTURES holds one folder per damaged save; FOLDER is emptied first and holds the
# generated ones. The program's output is printed for the test log.
set -u
name=$1
program=$2
fixtures=$3
folder=$4
rm -rf "$folder"
mkdir -p "$folder"

fail() {
  echo "FAIL ($name): $*"
  exit 1
}

# Runs --print-save on the data folder; sets out and rc.
print_save() {
  out=$("$program" --print-save --data-dir "$1" 2>&1)
  rc=$?
  printf '%s\n' "$out" | cut -c1-300 | head -40
}

# The output holds no byte a terminal acts on: no control byte but the line feed, no DEL,
# no C1 control, no bidirectional override or isolate.
no_terminal_controls() {
  bytes=$(printf '%s' "$out" | od -An -tx1 -v | tr -d '\n')
  if printf '%s' "$bytes" |
    grep -qE ' (0[0-9]|0b|0c|0d|0e|0f|1[0-9a-f]|7f)( |$)| c2 [89][0-9a-f]| e2 80 (a[a-e]|a8|a9)| e2 81 a[6-9]'; then
    fail "control bytes reach the terminal"
  fi
}

expect() {
  printf '%s' "$out" | grep -qF -- "$1" || fail "no '$1' in the output"
}

case $name in
control_bytes)
  # C1 controls, a direction override and an escape sequence in the file, and an escape
  # sequence with a bell in the name of the data folder.
  data="$folder/$(printf 'saves\033]0;owned\007\033[2J')"
  mkdir -p "$data"
  cp "$fixtures/control-bytes/saveFile.json" "$data/"
  print_save "$data"
  [ $rc -eq 1 ] || fail "exit $rc"
  no_terminal_controls
  expect 'saves\x1B]0;owned\x07\x1B[2J'
  expect '\u{009B}[2J\u{202E}evil\u{0085}'
  ;;
control_bytes_report)
  # A save that reads, with the same characters in an item's name: the report escapes them.
  mkdir -p "$folder/data"
  printf '{"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$values":[{"$type":"Items.WeaponItem, Holdvane","lvl":1,"Stats":{"Name":"\302\233[2J\342\200\256x\177","bulletCount":6,"shotReload":0.2,"\\u001b":1}}]}}' \
    >"$folder/data/saveFile.json"
  print_save "$folder/data"
  [ $rc -eq 0 ] || fail "exit $rc"
  no_terminal_controls
  expect '"Name": "\u009b[2J\u202ex\u007f"'
  ;;
negative_coins)
  print_save "$fixtures/negative-coins"
  [ $rc -eq 1 ] || fail "exit $rc"
  expect "PersistentGoldAmount is out of range: -2147483648"
  ;;
out_of_bounds_items)
  # A negative ammunition count and a negative reload time: the file reads, and the report
  # says which items a load rebuilds.
  print_save "$fixtures/out-of-bounds-items"
  [ $rc -eq 0 ] || fail "exit $rc"
  expect '"outOfBounds": "Count -40 outside 0 to 20000; a load rebuilds its stats from its template"'
  expect '"outOfBounds": "ReloadTime -1.5 outside 0 to 3600; a load rebuilds its stats from its template"'
  ;;
nul_byte)
  # A NUL byte after a complete record is damage, not the end of the file.
  print_save "$fixtures/nul-byte"
  [ $rc -eq 1 ] || fail "exit $rc"
  expect "a NUL byte at byte 91"
  ;;
size_limit)
  # 8 MiB is read (mostly an unknown member, which is dropped while reading); one byte more
  # is refused before it is parsed.
  head='{"$type":"SaveSystem+SaveObject, Holdvane","PersistentGoldAmount":3,"Junk":['
  fill=$((8388608 - ${#head} - 3))
  pad=$(if [ $((fill % 2)) -eq 1 ]; then printf ' '; fi)
  { printf '%s' "$head"; yes '0,' | tr -d '\n' | head -c $((fill - fill % 2)); printf '%s0]}' "$pad"; } \
    >"$folder/saveFile.json"
  [ "$(wc -c <"$folder/saveFile.json")" -eq 8388608 ] || fail "the fixture is not 8 MiB"
  print_save "$folder"
  [ $rc -eq 0 ] || fail "exit $rc at 8 MiB"
  expect '"coins": 3'
  printf ' ' >>"$folder/saveFile.json"
  print_save "$folder"
  [ $rc -eq 1 ] || fail "exit $rc at 8 MiB + 1"
  expect "larger than 8 MiB"
  ;;
scene_name_control_bytes)
  # An argument is outside data too: quoted back escaped.
  out=$("$program" --headless --frames 1 --scene "$(printf 'x\033[2J\007')" 2>&1)
  rc=$?
  printf '%s\n' "$out" | head -3
  [ $rc -eq 2 ] || fail "exit $rc"
  no_terminal_controls
  expect "no scene named 'x\x1B[2J\x07'"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "ok ($name)"
