#!/bin/sh
# Renders the loading scene, the battle's screens and the menu's to PNG in English and Russian at 16:9, 4:3 and 21:9
# (then, on a virtual display, the screens reached only with the mouse: the inventory, the item
# details and the HUD with a special ammunition):
#   tools/screens.sh [HOLDVANE [OUT]]   (default build/dev/holdvane, build/screens)
# Each row of the table below is one screen: its name and the arguments that reach it (the
# automatic player stops at it with --screen-at). Add a row for a new screen.
set -u
holdvane=${1:-build/dev/holdvane}
out=${2:-build/screens}
mkdir -p "$out"
out=$(cd "$out" && pwd)
case $holdvane in /*) ;; *) holdvane=$(pwd)/$holdvane ;; esac
tools=$(cd "$(dirname "$0")" && pwd)
screens='
load    --scene Load --frames 70
hud     --auto --seed 1 --screen-at hud
pause   --auto --seed 1 --screen-at pause
perks   --auto --seed 1 --screen-at perks
revive  --auto --seed 1 --screen-at revive
result  --auto --seed 1 --screen-at result
menu    --auto --seed 1 --screen-at menu
settings --auto --seed 1 --screen-at settings
dialog  --auto --seed 1 --screen-at dialog
'
sizes='1280x720 1024x768 2520x1080'
failed=0
echo "$screens" | while read -r name args; do
  [ -n "$name" ] || continue
  for lang in en ru; do
    for size in $sizes; do
      data=$(mktemp -d)
      picture="$out/$name-$lang-$size.png"
      # The menu opens on a start that is not the first: let a first start happen before.
      case $name in
      menu | settings | dialog) "$holdvane" --headless --frames 300 --data-dir "$data" >/dev/null 2>&1 ;;
      esac
      # shellcheck disable=SC2086
      if "$holdvane" --headless --window "$size" --lang "$lang" --data-dir "$data" $args \
        --screenshot "$picture" >/dev/null 2>"$out/$name-$lang-$size.log"; then
        echo "$picture"
      else
        echo "screens: $name $lang $size failed (see $out/$name-$lang-$size.log)" >&2
        failed=1
      fi
      rm -rf "$data"
    done
  done
  [ "$failed" -eq 0 ] || exit 1
done || exit 1

if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1; then
  HOLDVANE="$holdvane" "$tools/inventory-screens.sh" "$out" || exit 1
  "$tools/hud-screens.sh" "$holdvane" "$out" || exit 1
else
  echo "screens: Xvfb, xdotool or ImageMagick missing; the inventory, item details and special-ammunition pictures are skipped" >&2
fi
