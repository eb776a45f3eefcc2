#!/bin/sh
# Runs the program against a hostile data folder and checks that it copes:
#   hostile-files.sh CASE PROGRAM FOLDER
# FOLDER is emptied first; the program's output is printed for the test log.
set -u
name=$1
program=$2
folder=$3
rm -rf "$folder" "$folder.log" "$folder.out" "$folder.report"
mkdir -p "$folder"

fail() {
  echo "FAIL ($name): $*"
  exit 1
}

# A start with a damaged prefs.json runs, keeps the file aside and starts empty; the next
# start is a clean one.
damaged_prefs_start() {
  reason=$1
  "$program" --headless --frames 3 --data-dir "$folder" >"$folder.log" 2>&1
  rc=$?
  cat "$folder.log"
  [ $rc -eq 0 ] || fail "exit $rc"
  grep -qF "$reason" "$folder.log" || fail "no line saying '$reason'"
  ls "$folder"/prefs.json.corrupt-* >/dev/null 2>&1 || fail "the damaged file was not kept aside"
  [ ! -e "$folder/prefs.json" ] || fail "the damaged file is still in place"
  "$program" --headless --frames 3 --data-dir "$folder" >"$folder.log" 2>&1 || fail "the next start failed"
  ! grep -q "Prefs:" "$folder.log" || fail "the next start still reports the preferences"
}

# The first program holds the folder (it logs its seed once it has taken it); after the
# command BETWEEN, a second program on the folder is refused with one line and exit 1.
second_refused() {
  between=${1:-}
  "$program" --headless --frames 100000000 --data-dir "$folder" >"$folder.log" 2>&1 &
  first=$!
  trap 'kill $first 2>/dev/null' EXIT
  tries=0
  until grep -q "Random seed" "$folder.log"; do
    kill -0 $first 2>/dev/null || { cat "$folder.log"; fail "the first program ended early"; }
    tries=$((tries + 1))
    [ $tries -le 600 ] || fail "the first program never started"
    sleep 0.05
  done
  [ -z "$between" ] || eval "$between"
  out=$("$program" --headless --frames 3 --data-dir "$folder" 2>&1)
  rc=$?
  printf '%s\n' "$out"
  [ $rc -eq 1 ] || fail "the second program exited $rc"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "the refusal is not one line"
  printf '%s' "$out" | grep -qF "is in use by another running copy" || fail "the refusal does not say why"
  # Reading the stored progress takes no lock.
  "$program" --print-save --data-dir "$folder" >/dev/null || fail "--print-save was refused"
  kill -9 $first
  wait $first 2>/dev/null
  trap - EXIT
  ! grep -q "without the lock" "$folder.log" || fail "the first program ran without the lock"
  # Once the first has ended, however it ended, the folder is free again.
  "$program" --headless --frames 3 --data-dir "$folder" >/dev/null 2>&1 || fail "the folder stayed locked"
}

case $name in
deep_prefs)
  # 200 KB of nested arrays.
  { printf '{"a":'; head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']'; printf '}'; } \
    >"$folder/prefs.json"
  damaged_prefs_start "nests deeper than 32 levels"
  ;;
large_prefs)
  { printf '{"a":"'; head -c 2097152 /dev/zero | tr '\0' 'x'; printf '"}'; } >"$folder/prefs.json"
  damaged_prefs_start "larger than 1 MiB"
  ;;
print_save_deep_prefs)
  # The reader of --print-save refuses the same file with a reason, and leaves it in place.
  { printf '{"a":'; head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']'; printf '}'; } \
    >"$folder/prefs.json"
  out=$("$program" --print-save --data-dir "$folder" 2>&1)
  rc=$?
  printf '%s\n' "$out" | cut -c1-200
  [ $rc -eq 1 ] || fail "exit $rc"
  printf '%s' "$out" | grep -qF "nests deeper than 32 levels" || fail "no reason given"
  [ "$(wc -c <"$folder/prefs.json")" -eq 200006 ] || fail "the file was changed"
  ;;
second_process)
  second_refused
  ;;
lock_file_deleted)
  # What lies in the folder is no part of the lock: an older build's ".lock", deleted while
  # the first program runs, lets no second one in.
  : >"$folder/.lock"
  second_refused 'rm -f "$folder/.lock"'
  ;;
lock_is_folder)
  mkdir "$folder/.lock"
  second_refused
  ;;
sigterm | sigint | sighup)
  # A stop request of the system to a headless run in the middle of its second run: the frame
  # finishes, the preferences and the save are written, exit 0; the save holds the first run.
  signal=$(printf '%s' "$name" | sed 's/^sig//' | tr a-z A-Z)
  "$program" --headless --auto --runs 2 --seed 1 --data-dir "$folder" >"$folder.out" 2>"$folder.log" &
  run=$!
  trap 'kill -9 $run 2>/dev/null' EXIT
  tries=0
  until grep -q '^{"seed":1,' "$folder.out"; do
    kill -0 $run 2>/dev/null || { tail -n 5 "$folder.log"; fail "the run ended before its first result"; }
    tries=$((tries + 1))
    [ $tries -le 1200 ] || fail "the first run never ended"
    sleep 0.05
  done
  prefs_before=$(stat -c %Y.%s "$folder/prefs.json")
  sleep 1
  kill -s "$signal" $run
  wait $run
  rc=$?
  trap - EXIT
  grep "Received\|paid" "$folder.log"
  [ $rc -eq 0 ] || fail "exit $rc after SIG$signal"
  grep -q "Received SIG$signal: the program ends after this frame" "$folder.log" || fail "no line names the signal"
  [ "$(stat -c %Y.%s "$folder/prefs.json")" != "$prefs_before" ] || fail "the preferences were not written at the end"
  "$program" --print-save --data-dir "$folder" >"$folder.report" || fail "the save cannot be read"
  gold=$(sed -n 's/^{"seed":1,.*"gold":\([0-9]*\).*/\1/p' "$folder.out" | head -n 1)
  coins=$(sed -n 's/^    "coins": \([0-9]*\),$/\1/p' "$folder.report")
  # (less what the menu's upgrades spent between the runs)
  spent=$(sed -n 's/.*\] Inventory: an upgrade to level [0-9]* spent \([0-9]*\) coins.*/\1/p' "$folder.log" |
    awk '{ s += $1 } END { print s + 0 }')
  [ "$coins" -eq $((gold - spent)) ] || fail "the save holds $coins coins; the first run paid $gold, $spent spent"
  ;;
screenshot_full_disk)
  # No file may grow past 4 KiB (ulimit counts 512-byte blocks), as on a nearly full disk;
  # with SIGXFSZ ignored a write beyond fails with EFBIG.
  out=$(sh -c 'trap "" XFSZ; ulimit -f 8 && exec "$@"' sh "$program" --headless --scene RenderDemo --frames 3 \
    --window 640x360 --data-dir "$folder" --screenshot "$folder/shot.png" 2>&1)
  rc=$?
  printf '%s\n' "$out"
  [ $rc -eq 1 ] || fail "exit $rc"
  ! printf '%s' "$out" | grep -qF "Screenshot written" || fail "a failed picture was reported as written"
  printf '%s' "$out" | grep -qF "Screenshot not written" || fail "the failure is not reported"
  ! ls "$folder"/shot.png* >/dev/null 2>&1 || fail "a partial picture was left: $(ls "$folder")"
  ;;
screenshot_device | screenshot_fifo)
  # A picture onto something that is not a regular file (a private node like /dev/full, a
  # FIFO) is refused with a reason and exit 1; the node stays what it was.
  node="$folder/node"
  if [ "$name" = screenshot_device ]; then
    mknod "$node" c 1 7 2>/dev/null || { echo "skipped ($name): mknod is refused here"; exit 77; }
  else
    mkfifo "$node" || fail "mkfifo failed"
  fi
  out=$(timeout 60 "$program" --headless --scene RenderDemo --frames 3 --window 640x360 --data-dir "$folder/data" \
    --screenshot "$node" 2>&1)
  rc=$?
  printf '%s\n' "$out"
  [ $rc -eq 1 ] || fail "exit $rc"
  printf '%s' "$out" | grep -qF "not a regular file" || fail "the refusal does not say why"
  if [ "$name" = screenshot_device ]; then
    [ -c "$node" ] || fail "the device node was replaced: $(ls -l "$node")"
  else
    [ -p "$node" ] || fail "the FIFO was replaced: $(ls -l "$node")"
  fi
  ! ls "$folder"/node.tmp-* >/dev/null 2>&1 || fail "a temporary was left: $(ls "$folder")"
  ;;
linked_saves)
  # The save and the preferences linked into a synced folder stay links; their targets change.
  "$program" --headless --auto --seed 3 --until-stage 2 --data-dir "$folder/data" >/dev/null 2>&1 ||
    fail "the first run failed"
  mkdir -p "$folder/synced"
  for file in saveFile.json prefs.json; do
    [ -f "$folder/data/$file" ] || fail "the first run left no $file"
    mv "$folder/data/$file" "$folder/synced/$file"
    ln -s "../synced/$file" "$folder/data/$file"
  done
  inodes=$(ls -i "$folder/synced" | sort)
  "$program" --headless --auto --seed 4 --until-stage 3 --data-dir "$folder/data" >"$folder.log" 2>&1
  rc=$?
  tail -n 5 "$folder.log"
  [ $rc -eq 0 ] || fail "exit $rc"
  for file in saveFile.json prefs.json; do
    [ -L "$folder/data/$file" ] || fail "$file is no longer a link"
    [ -f "$folder/synced/$file" ] || fail "the synced $file is gone"
    # Each atomic write makes a new file: a new inode is a write that went through the link.
    ! printf '%s\n' "$inodes" | grep -qx "$(ls -i "$folder/synced/$file")" || fail "the synced $file was not written"
  done
  grep -qF 'Temp_stage\":3' "$folder/synced/prefs.json" || fail "the synced preferences do not hold stage 3"
  ! ls "$folder"/data/*.tmp-* "$folder"/synced/*.tmp-* >/dev/null 2>&1 || fail "a temporary was left"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "ok ($name)"
