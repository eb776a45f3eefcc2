#!/bin/sh
# Pictures of the main menu, its settings panel and the delete-progress dialog, in English and
# Russian at 16:9, 4:3 and 21:9: menu-screens.sh HOLDVANE OUTDIR [DISPLAY]
# The menu is shot headless; the settings and the dialog are opened as a player would, with the
# pointer, in a window on a virtual display (Xvfb, xdotool and ImageMagick's import).
set -u
holdvane=${1:?holdvane binary}
out=${2:?output folder}
display=${3:-:84}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null' EXIT

# A returning player: the first start (straight into battle) has written the save file.
"$holdvane" --headless --frames 300 --seed 1 --data-dir "$work/data" >/dev/null 2>&1
status=0
# About half the openings of the menu show an interstitial: pick a seed that shows none.
seed=1
while [ "$seed" -lt 40 ] && "$holdvane" --headless --frames 200 --seed "$seed" --data-dir "$work/data" 2>&1 |
  grep -q HandleInterstitialShown; do
  seed=$((seed + 1))
done
for size in 1280x720 1024x768 2520x1080; do
  for lang in en ru; do
    "$holdvane" --headless --frames 200 --seed "$seed" --lang "$lang" --window "$size" --data-dir "$work/data" \
      --screenshot "$out/menu-$lang-$size.png" >/dev/null 2>&1 || status=1
  done
done

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "menu-screens: no Xvfb, xdotool or import: the settings and the dialog are not shot" >&2
  exit $status
fi
Xvfb "$display" -screen 0 2560x1200x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
shot() {  # shot WINDOW WIDTH HEIGHT FILE: the window's picture
  geometry=$(DISPLAY=$display xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  DISPLAY=$display import -window root -crop "$2x$3$geometry" "$4"
}
for size in 1280x720 1024x768 2520x1080; do
  w=${size%x*}
  h=${size#*x}
  for lang in en ru; do
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$holdvane" --seed "$seed" --lang "$lang" --window "$size" \
      --data-dir "$work/data" >/dev/null 2>&1 &
    game=$!
    sleep 6
    window=$(DISPLAY=$display xdotool search --pid "$game" 2>/dev/null | head -n 1)
    if [ -z "$window" ]; then
      echo "menu-screens: no window for $lang $size" >&2
      status=1
      kill "$game" 2>/dev/null
      continue
    fi
    # Reference pixels (1920x1080, scaled by height) to the window's: the gear sits 92 from
    # the right and 84 from the top; the delete button 85 below the middle.
    gearx=$(( w - 92 * h / 1080 ))
    geary=$(( 84 * h / 1080 ))
    DISPLAY=$display xdotool mousemove --window "$window" "$gearx" "$geary" click 1
    sleep 1
    shot "$window" "$w" "$h" "$out/settings-$lang-$size.png"
    DISPLAY=$display xdotool mousemove --window "$window" $(( w / 2 )) $(( h / 2 + 85 * h / 1080 )) click 1
    sleep 2
    shot "$window" "$w" "$h" "$out/dialog-$lang-$size.png"
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  done
done
exit $status
