#!/bin/sh
# Records the window run that CI plays back headless (tests/app/data/window-run.hvreplay): the
# game in a 1280x720 window under Xvfb, from a fresh data folder (the first battle), played by
# xdotool as a person would: auto-aim switched off, shots held and dragged across the field,
# the pause panel opened and closed, more shots; then the program is told to stop (SIGTERM),
# which ends the recording cleanly. The new replay is played back headless before it replaces
# the old one. Run it whenever the simulation version is raised (app/ReplaySession.h).
# Usage: tools/record-replay-fixture.sh [PROGRAM]   (default: build/dev/holdvane)
# Needs Xvfb and xdotool (Debian: xvfb, xdotool).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
program=${1:-"$root/build/dev/holdvane"}
target="$root/tests/app/data/window-run.hvreplay"
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "record-replay-fixture: $tool is needed" >&2; exit 2; }
done
[ -x "$program" ] || { echo "record-replay-fixture: no program at $program" >&2; exit 2; }
work=$(mktemp -d)
display=:$((90 + $$ % 100))
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
# A sanitizer build reports the display drivers' own leaks at exit; they are not the game's.
DISPLAY=$display SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$program" --seed 4 --window 1280x720 \
  --data-dir "$work/data" --record "$work/run.hvreplay" >"$work/out" 2>"$work/log" &
game=$!
window=""
for _ in $(seq 1 60); do
  window=$(DISPLAY=$display xdotool search --name '^Holdvane$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { cat "$work/log" >&2; echo "record-replay-fixture: no window" >&2; exit 1; }
x() { DISPLAY=$display xdotool "$@"; }
sleep 6                                         # the loading scene, then the battle
x mousemove --window "$window" 86 640 click 1  # auto-aim off
sleep 2
for target_x in 700 900 1100; do
  x mousemove --window "$window" "$target_x" 380 mousedown 1
  sleep 1.5
  x mousemove --window "$window" $((target_x + 60)) 420
  sleep 1.5
  x mouseup 1
  sleep 1
done
x mousemove --window "$window" 1215 53 click 1  # pause
sleep 2
x mousemove --window "$window" 640 424 click 1  # resume
sleep 1
x mousemove --window "$window" 86 640 click 1  # auto-aim on again
sleep 8
kill -TERM "$game"
wait "$game" || { cat "$work/log" >&2; echo "record-replay-fixture: the recorded run failed" >&2; exit 1; }
game=""
ASAN_OPTIONS=detect_leaks=0 "$program" --headless --replay "$work/run.hvreplay" >/dev/null 2>"$work/replay.log" || {
  cat "$work/replay.log" >&2
  echo "record-replay-fixture: the new replay does not play back" >&2
  exit 1
}
cp "$work/run.hvreplay" "$target"
echo "record-replay-fixture: $(wc -c <"$target") bytes; $(grep -o '[0-9]* frames played.*' "$work/replay.log")"
