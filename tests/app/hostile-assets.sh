#!/bin/sh
# One case of the hostile game data table: the program plays on a copy of the assets folder
# with one file damaged, and copes.
#   hostile-assets.sh CASE PROGRAM ASSETS WORKDIR
#   hostile-assets.sh --list        the names of the cases, one a line
# Each case plays on a fresh data folder: a whole automatic run where the fault was a run
# without end, the first two stages where the fault showed at once, or 20 s of the menu for
# the menu's showcase. It passes when the program ends by itself within the time limit with
# exit 0 or 1, with no crash and no sanitizer report, with the run's summary on standard
# output, with the case's line in the log (naming the file or field, or saying what the game
# did instead), and with no error or warning line written more than a few times (once a
# second for a message that may come at every kill or reload).
set -u

cases="pistol_not_json pistol_deleted pistol_no_magazine standard_ammo_not_json
holdvane_not_json holdvane_deep holdvane_spawnpoint_huge holdvane_player_huge holdvane_wall_huge
holdvane_camera_huge holdvane_ground_huge holdvane_force_huge holdvane_force_power_edge
holdvane_first_target_huge holdvane_first_target_high
spawner_coef_zero spawner_coef_negative spawner_current_zero spawner_complete_zero spawner_delay_negative
spawner_prefab_not_enemy spawner_prefab_missing
enemy_deleted enemy_not_json enemy_speed_zero enemy_speed_negative enemy_damage_zero enemy_anim_zero
boss_speed_zero boss_deleted
showcase_not_json showcase_spawnpoint_huge showcase_shooter_huge showcase_target_high showcase_magazine_zero
ads_fill_zero ads_deleted
clip_deep clip_huge controller_deep pose_huge
coins_deleted coins_not_json magazine_effect_deleted catalogue_deleted enemy_controller_deleted"

if [ "${1:-}" = "--list" ]; then
  for c in $cases; do echo "$c"; done
  exit 0
fi

name=$1
program=$2
assets=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
copy="$work/assets"
cp -R "$assets" "$copy"

fail() {
  echo "FAIL ($name): $*"
  exit 1
}

# put FILE FIELD VALUE: the first value of "FIELD" in the copy's FILE (a number, a word or
# a [list]) becomes VALUE.
put() {
  sed -E "0,/\"$2\": *(\[[^]]*\]|[^,}]*)/s##\"$2\": $3#" "$copy/$1" >"$work/put.tmp" && mv "$work/put.tmp" "$copy/$1"
}
write() { printf '%s' "$2" >"$copy/$1"; }
deep() { { head -c "$2" /dev/zero | tr '\0' '['; head -c "$2" /dev/zero | tr '\0' ']'; } >"$copy/$1"; }
large() { { printf '{"length": 1, "pad": "'; head -c "$2" /dev/zero | tr '\0' 'x'; printf '"}'; } >"$copy/$1"; }

mode=run     # run: a whole run; stages: until stage 3; menu: the menu for 600 frames
expect=""    # a text the log must hold
absent=""    # a text the log must not hold
played=""    # set: the first two stages must be won (the substitute is playable)
file=""      # the file damaged
case $name in
pistol_not_json)
  file=Items/Pistol.json; write $file '{"class": "WeaponData", "BolletCount": 0'; expect="built-in Pistol stands in"
  played=1; mode=stages ;;
pistol_deleted) file=Items/Pistol.json; rm "$copy/$file"; expect="built-in Pistol stands in"; played=1; mode=stages ;;
pistol_no_magazine) file=Items/Pistol.json; put $file BolletCount 0; expect="BolletCount"; played=1; mode=stages ;;
standard_ammo_not_json)
  file=Items/StandartAmmo.json; write $file '{"class": "AmmoData",,'; expect="built-in StandartAmmo stands in"
  played=1; mode=stages ;;
holdvane_not_json) file=Settings/Holdvane.json; write $file '{"spawner": {'; expect="Holdvane.json"; mode=stages ;;
holdvane_deep) file=Settings/Holdvane.json; deep $file 100000; expect="nests deeper than"; mode=stages ;;
holdvane_spawnpoint_huge) file=Settings/Holdvane.json; put $file spawnpoint1 "[1e308, -1.0]"; expect="spawnpoint1"; mode=stages ;;
holdvane_player_huge) file=Settings/Holdvane.json; put $file player "[1e308, 1e308]"; expect="\"player\""; mode=stages ;;
holdvane_wall_huge) file=Settings/Holdvane.json; put $file wall "[-1e308, -1.0]"; expect="\"wall\""; mode=stages ;;
holdvane_camera_huge) file=Settings/Holdvane.json; put $file camera "[0, 1e38]"; expect="\"camera\""; mode=stages ;;
holdvane_ground_huge) file=Settings/Holdvane.json; put $file groundTop 1e308; expect="groundTop"; mode=stages ;;
holdvane_force_huge) file=Settings/Holdvane.json; put $file ForceDirection "[1e308, 2]"; expect="ForceDirection"; mode=stages ;;
holdvane_force_power_edge) file=Settings/Holdvane.json; put $file ForcePower -20; expect="stage 1 wall"; absent="ForcePower"; mode=stages ;;
holdvane_first_target_huge) file=Settings/Holdvane.json; put $file FirstTarget "[1e30, 1e30]"; expect="FirstTarget" ;;
holdvane_first_target_high) file=Settings/Holdvane.json; put $file FirstTarget "[-1.5, 2.5]"; expect="FirstTarget" ;;
spawner_coef_zero) file=Settings/Holdvane.json; put $file coef 0; expect="coef" ;;
spawner_coef_negative) file=Settings/Holdvane.json; put $file coef -5; expect="coef" ;;
spawner_current_zero) file=Settings/Holdvane.json; put $file CurrentCount 0; expect="CurrentCount" ;;
spawner_complete_zero) file=Settings/Holdvane.json; put $file CompletleCount 0; expect="CompletleCount" ;;
spawner_delay_negative) file=Settings/Holdvane.json; put $file delay -1; expect="delay" ;;
spawner_prefab_not_enemy)
  file=Settings/Holdvane.json; put $file prefab '"Pickups/DroppingCoins"'; expect="makes no enemy; stage 1 cannot be played" ;;
spawner_prefab_missing) file=Settings/Holdvane.json; put $file prefab '"Enemies/Nobody"'; expect="built-in enemy stands in" ;;
enemy_deleted) file=Enemies/Enemy.json; rm "$copy/$file"; expect="built-in enemy stands in" ;;
enemy_not_json) file=Enemies/Enemy.json; write $file '{"builder": "EnemyFigure", "HP": '; expect="Enemy.json" ;;
enemy_speed_zero) file=Enemies/Enemy.json; put $file speed 0; expect="\"speed\"" ;;
enemy_speed_negative) file=Enemies/Enemy.json; put $file speed -3; expect="\"speed\"" ;;
enemy_damage_zero) file=Enemies/Enemy.json; put $file damage 0; expect="\"damage\"" ;;
enemy_anim_zero) file=Enemies/Enemy.json; put $file animSpeed 0; expect="animSpeed" ;;
boss_speed_zero) file=Enemies/Boss.json; put $file speed 0; expect="Boss.json" ;;
boss_deleted) file=Enemies/Boss.json; rm "$copy/$file"; expect="boss1" ;;
showcase_not_json) file=Settings/Showcase.json; write $file '{"lens": '; expect="Showcase.json"; mode=menu ;;
showcase_spawnpoint_huge) file=Settings/Showcase.json; put $file spawnpoint2 "[1e308, -1.0]"; expect="spawnpoint2"; mode=menu ;;
showcase_shooter_huge) file=Settings/Showcase.json; put $file shooter "[1e308, 1e308]"; expect="shooter"; mode=menu ;;
showcase_target_high) file=Settings/Showcase.json; put $file ZALUPA "[-1.6, 2.5]"; expect="ZALUPA"; mode=menu ;;
showcase_magazine_zero) file=Settings/Showcase.json; put $file bulletCount 0; expect="bulletCount"; mode=menu ;;
ads_fill_zero) file=Settings/Ads.json; put $file fillRate 0; expect="no revive video within" ;;
ads_deleted) file=Settings/Ads.json; rm "$copy/$file"; expect="Ads"; mode=stages ;;
clip_deep) file=Animations/Clips/StickFigure/Walk.json; deep $file 100000; expect="Walk.json: nests deeper than"; mode=stages ;;
clip_huge) file=Animations/Clips/StickFigure/Walk.json; large $file 20971520; expect="Walk.json: larger than the limit"; mode=stages ;;
controller_deep) file=Animations/Controllers/Player.json; deep $file 100000; expect="Player.json: nests deeper than"; mode=stages ;;
pose_huge) file=Items/Poses/Pistol.json; large $file 2097152; expect="Pistol.json: larger than the limit"; mode=stages ;;
coins_deleted) file=Pickups/DroppingCoins.json; rm "$copy/$file"; expect="No coin pick-up template" ;;
coins_not_json) file=Pickups/DroppingCoins.json; write $file '{"builder": '; expect="DroppingCoins.json" ;;
magazine_effect_deleted) file=GameAsset/Magas.json; rm "$copy/$file"; expect="GameAssets/Magas" ;;
catalogue_deleted) file=Settings/GameAssets.json; rm "$copy/$file"; expect="GameAssets" ;;
enemy_controller_deleted) file=Animations/Controllers/StickEnemy.json; rm "$copy/$file"; expect="StickEnemy" ;;
*) echo "hostile-assets: no case named $name"; exit 2 ;;
esac
[ -e "$copy/$file" ] && cmp -s "$assets/$file" "$copy/$file" && fail "the damage did not change $file"

data="$work/data"
mkdir -p "$data"
case $mode in
run) set -- --auto ;;
stages) set -- --auto --until-stage 3 ;;
menu) set -- --scene Menu --frames 600 ;;
esac
started=$(date +%s)
HOLDVANE_ASSETS="$copy" timeout 240 "$program" --headless --seed 3 --data-dir "$data" "$@" >"$work/out" 2>"$work/log"
rc=$?
grep -v '^\[info\]' "$work/log" | sort | uniq -c | sort -rn | head -15 | cut -c1-300
tail -n 2 "$work/out" | cut -c1-300
[ $rc -ne 124 ] || fail "the run did not end within 240 s"
[ $rc -eq 0 ] || [ $rc -eq 1 ] || fail "exit $rc"
! grep -qE 'Sanitizer|runtime error:' "$work/log" || fail "a sanitizer report"
if [ $mode != menu ]; then
  grep -q '^{"seed":' "$work/out" || fail "no run summary: the run did not end"
fi
[ -z "$expect" ] || cat "$work/out" "$work/log" | grep -qF -- "$expect" || fail "no line saying '$expect'"
[ -z "$played" ] || grep -q '^stage 2 wall' "$work/out" || fail "the first two stages were not won"
[ -z "$absent" ] || ! grep -qF -- "$absent" "$work/log" || fail "a line saying '$absent'"
# A fault is reported once, or (a message that may come every frame) once a second.
seconds=$(($(date +%s) - started))
flood=$(grep -E '^\[(error|warning)\]' "$work/log" | sed 's/ ([0-9]* more like it held back)$//' | sort | uniq -c |
  awk -v most=$((5 + seconds)) '$1 > most' | head -3)
[ -z "$flood" ] || fail "lines repeated: $flood"
rm -rf "$work"
echo "ok ($name)"
