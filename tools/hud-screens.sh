#!/bin/sh
# Pictures of the battle HUD in English and Russian at 16:9, 4:3 and 21:9:
#   hud-screens.sh HOLDVANE OUTDIR [DISPLAY]
# Shot headless: the HUD in the middle of a fight (the automatic player shooting, damage
# numbers in the air) and the HUD of a player carrying a special ammunition (its toggles
# beside the reload button). The pause panel is opened with Escape, as a player would, in a
# window on a virtual display (Xvfb, xdotool and ImageMagick's import).
set -u
holdvane=${1:?holdvane binary}
out=${2:?output folder}
display=${3:-:81}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null' EXIT

# A save whose player carries explosive rounds beside the pistol.
mkdir -p "$work/ammo"
cat >"$work/ammo/saveFile.json" <<'JSON'
{"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane","$values":[
{"$type":"Items.WeaponItem, Holdvane","ID":1,"isEquiped":true,"lvl":1,"MaxLvl":5,"amountInStack":1,"IType":1},
{"$type":"Items.AmmoItem, Holdvane","ID":5,"Stats":{"$type":"Items.AmmoStats, Holdvane","Count":3},"isEquiped":true,"lvl":1,"MaxLvl":5,"amountInStack":1,"IType":21}]},
"MaxStage":3,"EquippedWeaponID":1,"EquippedAmmoID":5,"IsNotFirstEntry":true,"Version":1}
JSON

status=0
for size in 1280x720 1024x768 2520x1080; do
  for lang in en ru; do
    # A fresh install goes straight into battle; frame 330 has a critical hit in the air.
    "$holdvane" --headless --auto --seed 3 --frames 330 --lang "$lang" --window "$size" --data-dir "$work/fight-$lang-$size" \
      --screenshot "$out/hud-$lang-$size.png" >/dev/null 2>&1 || status=1
    cp -r "$work/ammo" "$work/ammo-$lang-$size"
    "$holdvane" --headless --scene Holdvane --frames 150 --lang "$lang" --window "$size" \
      --data-dir "$work/ammo-$lang-$size" --screenshot "$out/hud-ammo-$lang-$size.png" >/dev/null 2>&1 || status=1
  done
done

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "hud-screens: no Xvfb, xdotool or import: the pause panel is not shot" >&2
  exit $status
fi
Xvfb "$display" -screen 0 2560x1200x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
for size in 1280x720 1024x768 2520x1080; do
  w=${size%x*}
  h=${size#*x}
  for lang in en ru; do
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$holdvane" --scene Holdvane --seed 2 --lang "$lang" --window "$size" \
      --data-dir "$work/pause-$lang-$size" >/dev/null 2>&1 &
    game=$!
    sleep 6
    window=$(DISPLAY=$display xdotool search --pid "$game" 2>/dev/null | head -n 1)
    if [ -z "$window" ]; then
      echo "hud-screens: no window for the pause panel at $size ($lang)" >&2
      status=1
    else
      DISPLAY=$display xdotool windowactivate "$window" 2>/dev/null
      DISPLAY=$display xdotool key --window "$window" Escape
      sleep 1
      geometry=$(DISPLAY=$display xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
      DISPLAY=$display import -window root -crop "${w}x${h}${geometry}" "$out/pause-$lang-$size.png" || status=1
    fi
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  done
done
exit $status
