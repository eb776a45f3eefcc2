#!/bin/sh
# Kills the program at its writes and restarts it, and checks that every run is paid exactly
# once. tools/kill-loop.sh PROGRAM WORKDIR [all|saves] [JOBS]
#   all    every write of a whole `--auto --runs 2` (default)
#   saves  only the writes of the save file and the write after each (the payouts: under a
#          minute in the dev build)
# Kill point N stops the program with SIGKILL as it enters its N-th rename (the last step of
# every atomic write, of the save and of the preferences alike), so the writes before it are
# on disk and none after it. The restart (`--auto --runs 1`) continues the run left unfinished,
# if any, to its end. Across the two processes: no run is paid twice, the save's coins are
# what the paid runs paid less what the upgrades spent, no snapshot of a paid run is left, and no sanitizer reports
# anything. JOBS kill points run at once (default: the number of processors).
set -u
if [ "${1:-}" = "--point" ]; then
  # One kill point: tools/kill-loop.sh --point N PROGRAM WORKDIR
  n=$2
  holdvane=$3
  dir="$4/$n"
  seed=1
  fail() {
    echo "kill-loop (kill point $n): $1" >&2
    exit 1
  }
  clean() {  # clean LOG: no sanitizer report
    ! grep -q "runtime error\|AddressSanitizer\|LeakSanitizer" "$1" ||
      fail "a sanitizer report: $(grep -m3 'runtime error\|Sanitizer' "$1")"
  }
  rm -rf "$dir"
  mkdir -p "$dir/data"
  # (LeakSanitizer cannot work under a tracer: the restart, untraced, checks for leaks.)
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -o /dev/null \
    -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:signal=KILL:when="$n" \
    "$holdvane" --headless --auto --runs 2 --seed $seed --data-dir "$dir/data" >"$dir/out1" 2>"$dir/log1"
  rc=$?
  clean "$dir/log1"
  [ $rc -eq 137 ] || fail "the program was not killed (exit $rc): $(tail -n 3 "$dir/log1")"
  "$holdvane" --headless --auto --runs 1 --seed $seed --data-dir "$dir/data" >"$dir/out2" 2>"$dir/log2" ||
    fail "the restart exited $?: $(tail -n 3 "$dir/log2")"
  clean "$dir/log2"
  paid=$(cat "$dir/log1" "$dir/log2" | sed -n 's/.*\] Run \([0-9]*\) paid: \([0-9]*\) gold.*/\1 \2/p')
  late=$(cat "$dir/log1" "$dir/log2" | sed -n 's/.*\] Run [0-9]* paid \([0-9]*\) more gold.*/\1/p' |
    awk '{ s += $1 } END { print s + 0 }')
  spent=$(cat "$dir/log1" "$dir/log2" | sed -n 's/.*\] Inventory: an upgrade to level [0-9]* spent \([0-9]*\) coins.*/\1/p' |
    awk '{ s += $1 } END { print s + 0 }')
  twice=$(printf '%s\n' "$paid" | awk 'NF { print $1 }' | sort | uniq -d | tr '\n' ' ')
  [ -z "$twice" ] || fail "run(s) paid twice: $twice"
  [ -n "$paid" ] || fail "no run was paid"
  "$holdvane" --print-save --data-dir "$dir/data" >"$dir/report" || fail "the save cannot be read"
  coins=$(sed -n 's/^    "coins": \([0-9]*\),$/\1/p' "$dir/report")
  sum=$(printf '%s\n' "$paid" | awk -v late="$late" -v spent="$spent" 'NF { s += $2 } END { print s + late - spent }')
  [ "$coins" = "$sum" ] || fail "the save holds $coins coins; the paid runs paid $sum after the upgrades"
  last=$(sed -n 's/^    "lastPaidRun": \([0-9]*\),$/\1/p' "$dir/report")
  left=$(sed -n 's/^    "run": \([0-9]*\),$/\1/p' "$dir/report")
  [ -z "$left" ] || [ "$left" -gt "$last" ] || fail "the snapshot of the paid run $left is left"
  rm -rf "$dir"
  exit 0
fi

holdvane=${1:?usage: tools/kill-loop.sh PROGRAM WORKDIR [all|saves] [JOBS]}
work=${2:?usage: tools/kill-loop.sh PROGRAM WORKDIR [all|saves] [JOBS]}
mode=${3:-all}
jobs=${4:-$(nproc)}
case "$mode" in all | saves) ;; *) echo "kill-loop: the mode is all or saves, not '$mode'" >&2 && exit 2 ;; esac
command -v strace >/dev/null || {
  echo "kill-loop: strace is needed (tools/install-deps.sh --checks installs it)" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work/trace/data"
# The writes of the whole sequence, in order: one uninterrupted run, traced.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -o "$work/trace/renames" \
  -e trace=rename,renameat,renameat2 "$holdvane" --headless --auto --runs 2 --seed 1 \
  --data-dir "$work/trace/data" >/dev/null 2>"$work/trace/log" || {
  echo "kill-loop: the uninterrupted runs failed: $(tail -n 3 "$work/trace/log")" >&2
  exit 1
}
grep 'rename' "$work/trace/renames" | grep -v 'resumed>' >"$work/trace/writes"
total=$(wc -l <"$work/trace/writes")
[ "$total" -gt 0 ] || {
  echo "kill-loop: no write was seen" >&2
  exit 1
}
if [ "$mode" = all ]; then
  points=$(seq 1 "$total")
else
  points=$(grep -n 'saveFile\.json"' "$work/trace/writes" | cut -d: -f1 |
    awk -v t="$total" '{ print $1; if ($1 < t) print $1 + 1 }' | sort -nu)
fi
count=$(printf '%s\n' "$points" | wc -l)
echo "kill-loop: $count of $total writes, $jobs at a time"
printf '%s\n' "$points" | xargs -P "$jobs" -I{} sh "$0" --point {} "$holdvane" "$work" || {
  echo "kill-loop: FAILED" >&2
  exit 1
}
rm -rf "$work"
echo "kill-loop: every run paid exactly once at each of $count kill points"
