#!/bin/bash
# Pictures of the settings' export and import of progress, in English and Russian at 16:9 and
# at a phone's 844x390 and 740x360: the settings, the list of export files, the import's
# confirmation (counting down, then ready), a refused file and the notice after an export.
# Reached with the mouse, so this runs the window under a virtual display (Xvfb, xdotool,
# ImageMagick).
#
#   tools/transfer-screens.sh [HOLDVANE [OUT_DIR]]   (default: build/dev/holdvane, build/screens)
#   DISPLAY_NUMBER=86
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/dev/holdvane}
out=${2:-build/screens}
display=:${DISPLAY_NUMBER:-86}
mkdir -p "$out"
work=$(mktemp -d)

Xvfb "$display" -screen 0 2560x1440x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# A played folder and its export (the file offered for import), and a damaged copy of it.
"$bin" --headless --auto --seed 3 --leave-at 3 --data-dir "$work/played" >/dev/null 2>&1
"$bin" --export-save "$work/export.json" --data-dir "$work/played" >/dev/null

# A seed whose menu opening shows no interstitial over the menu (the Start button shows its own
# teal when nothing covers it).
quiet_seed() {
  local dir seed
  dir=$(mktemp -d)
  for seed in 2 1 3 4 5 6 7 8 9 10; do
    rm -rf "$dir" && mkdir -p "$dir"
    cp "$work/played/saveFile.json" "$work/played/prefs.json" "$dir/"
    "$bin" --headless --scene Menu --seed "$seed" --frames 120 --window 1280x720 --data-dir "$dir" \
      --screenshot "$dir/probe.png" >/dev/null 2>&1
    if convert "$dir/probe.png" -crop 1x1+1100+640 txt:- | grep -qi "#2EC4B6"; then
      echo "$seed"
      rm -rf "$dir"
      return
    fi
  done
  rm -rf "$dir"
  echo 2
}
seed=$(quiet_seed)

# The interface's scale: the window's height over the 1080 reference, never under a half.
scale() { python3 -c "print(max($H / 1080, 0.5))"; }
# A point at (dx, dy) reference pixels from the window's centre.
at() { python3 -c "s = $S; print(int($W / 2 + ($1) * s), int($H / 2 + ($2) * s))"; }

click() {
  read -r x y <<<"$(at "$1" "$2")"
  DISPLAY=$display xdotool mousemove --window "$wid" "$x" "$y" click 1
  sleep "${3:-1}"
}
grab() { DISPLAY=$display import -window "$wid" "$out/transfer-$1-$lang-$size.png"; }

for lang in en ru; do
  for size in 1280x720 844x390 740x360; do
    W=${size%x*}
    H=${size#*x}
    S=$(scale)
    data="$work/$lang-$size"
    mkdir -p "$data"
    cp "$work/played/saveFile.json" "$work/played/prefs.json" "$data/"
    cp "$work/export.json" "$data/holdvane-progress-2027-01-04-203000.json"
    sed 's/"checksum": "/"checksum": "0/' "$work/export.json" >"$data/holdvane-progress-2027-01-03-090000.json"
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --scene Menu --seed "$seed" --window "$size" --lang "$lang" \
      --data-dir "$data" >/dev/null 2>&1 &
    game=$!
    sleep 4
    wid=$(DISPLAY=$display xdotool search --pid "$game" | tail -1)
    DISPLAY=$display xdotool windowmove "$wid" 0 0
    sleep 0.5
    # The gear at the top right.
    read -r gx gy <<<"$(python3 -c "s = $S; print(int($W - 92 * s), int(84 * s))")"
    DISPLAY=$display xdotool mousemove --window "$wid" "$gx" "$gy" click 1
    sleep 1
    grab settings
    click 0 96               # Import progress
    grab list
    click 0 -168 1.5         # the newest file
    grab confirm
    sleep 5
    grab confirm-ready
    click -200 192           # Cancel
    click 0 96               # Import progress
    click 0 -68 1.5          # the damaged file
    grab refused
    click 0 145              # OK
    click -416 96 1.5        # Export progress
    grab exported
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  done
done
echo "export and import pictures in $out/"
