#!/bin/bash
# Pictures of the menu's inventory page and of the item details (a weapon and an
# ammunition), in English and Russian at 16:9, 4:3 and 21:9, from a saved game with a
# mix of items (tools/screens/inventory/saveFile.json). The pages are reached with the
# mouse, so this runs the window under a virtual display (Xvfb, xdotool, ImageMagick).
#
#   tools/inventory-screens.sh [OUT_DIR]      (default: screens/)
#   HOLDVANE=path/to/holdvane  DISPLAY_NUMBER=85
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screens}
bin=${HOLDVANE:-build/dev/holdvane}
display=:${DISPLAY_NUMBER:-85}
save=tools/screens/inventory/saveFile.json
mkdir -p "$out"

Xvfb "$display" -screen 0 2560x1440x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1

# Reference pixels of the 1920x1080 canvas (scaled by height) to window pixels.
px() { python3 -c "print(int(round($1 * $H / 1080)))"; }

# A seed whose menu opening shows no interstitial over the page.
quiet_seed() {
  local dir shot seed
  dir=$(mktemp -d)
  for seed in 2 1 3 4 5 6 7 8; do
    cp "$save" "$dir/saveFile.json"
    shot="$dir/probe.png"
    "$bin" --headless --scene Menu --seed "$seed" --frames 40 --window 1280x720 --data-dir "$dir" \
      --screenshot "$shot" >/dev/null 2>&1
    # The Start button shows its own teal when nothing covers it.
    if convert "$shot" -crop 1x1+1100+640 txt:- | grep -qi "#2EC4B6"; then
      echo "$seed"
      rm -rf "$dir"
      return
    fi
  done
  rm -rf "$dir"
  echo 2
}

click() { DISPLAY=$display xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-1.5}"; }
grab() { DISPLAY=$display import -window "$wid" "$out/$1-$lang-$aspect.png"; }

seed=$(quiet_seed)
for lang in en ru; do
  for size in 1280x720:16x9 1024x768:4x3 2520x1080:21x9; do
    W=${size%%x*}; rest=${size#*x}; H=${rest%%:*}; aspect=${size##*:}
    data=$(mktemp -d)
    cp "$save" "$data/saveFile.json"
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --scene Menu --seed "$seed" --window "${W}x${H}" \
      --lang "$lang" --data-dir "$data" >/dev/null 2>&1 &
    game=$!
    sleep 4
    wid=$(DISPLAY=$display xdotool search --pid "$game" | tail -1)
    DISPLAY=$display xdotool windowmove "$wid" 0 0
    sleep 0.5
    click "$(python3 -c "print(int($W / 2 - 145 * $H / 1080))")" "$(px 84)" 2  # the Inventory page
    grab inventory
    click "$(px 1044)" "$(px 410)"                                           # the third weapon
    grab item-weapon
    click "$(python3 -c "print(int(($W + 1380 * $H / 1080) / 2 - 64 * $H / 1080))")" "$(px 104)" 1  # close
    click "$(px 1028)" "$(px 206)"                                           # the ammunition tab
    click "$(px 600)" "$(px 410)"                                            # its first item
    grab item-ammo
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    rm -rf "$data"
  done
done
echo "inventory pictures in $out/"
