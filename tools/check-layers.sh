#!/bin/sh
# Fails when a file includes something outside the layer allowed to, and prints each such
# file with the include line:
# - SDL only in engine/*/sdl/, Box2D only in engine/physics/, nothing of the game in engine/;
# - game/ folders in this order, each including only itself and the folders after it:
#     scenes autoplay debug showcase ui battle persistence items ads foundation kinds
#   game/demos/ may include any game folder and no game folder includes it. A folder of
#   game/ that is not in the order is reported, so a new one gets its place.
# Usage: check-layers.sh [ROOT]   (ROOT is the repository, by default the one holding this script)
set -u
root=${1:-"$(dirname "$0")/.."}
if ! cd "$root" 2>/dev/null; then
  echo "check-layers: there is no folder $root to check" >&2
  exit 2
fi
order="scenes autoplay debug showcase ui battle persistence items ads foundation kinds"
status=0
report() {
  echo "layer rule broken: $1"
  echo "$2" | sed 's/^/  /'
  status=1
}
# Every include line as file:line:text, in the folders given that exist. The tree is read
# once; each rule below filters these lines.
includes() {
  dirs=""
  for d in "$@"; do [ -d "$d" ] && dirs="$dirs $d"; done
  [ -n "$dirs" ] || return 0
  # shellcheck disable=SC2086
  grep -rnIE '^[[:space:]]*#[[:space:]]*include' $dirs 2>/dev/null
}

all=$(includes engine game app)
game_includes=$(printf '%s\n' "$all" | grep '^game/')
sdl=$(printf '%s\n' "$all" | grep -E '#[[:space:]]*include *[<"](SDL2?/)?SDL[_a-z]*\.h' | grep -vE '^engine/[a-z]+/sdl/')
[ -n "$sdl" ] && report "SDL is included outside engine/*/sdl/" "$sdl"
box=$(printf '%s\n' "$all" | grep -E '#[[:space:]]*include *[<"]box2d/' | grep -v '^engine/physics/')
[ -n "$box" ] && report "Box2D is included outside engine/physics/" "$box"
up=$(printf '%s\n' "$all" | grep '^engine/' | grep -E '#[[:space:]]*include *"game/')
[ -n "$up" ] && report "engine/ includes game code" "$up"

if [ -d game ]; then
  loose=$(find game -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  [ -n "$loose" ] && report "game/ code outside the folders of its order" "$loose"
  for dir in game/*/; do
    [ -d "$dir" ] || continue
    name=$(basename "$dir")
    case " demos $order " in
      *" $name "*) ;;
      *) report "game/$name/ has no place in the order of game/'s folders" "game/$name/" ;;
    esac
  done
  into_demos=$(printf '%s\n' "$game_includes" | grep -E '#[[:space:]]*include *"game/demos/' | grep -v '^game/demos/')
  [ -n "$into_demos" ] && report "game/ includes the demos (only app/ and tests/ may)" "$into_demos"
  # file:line:#include "game/<target>/..." from game/<from>/: broken when <target> ranks above <from>.
  upward=$(printf '%s\n' "$game_includes" | grep -E '#[[:space:]]*include *"game/' | grep -v '^game/demos/' | awk -v order="$order" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      split($0, path, "/"); from = path[2]
      target = $0; sub(/^[^:]*:[0-9]+:[^"]*"game\//, "", target); sub(/\/.*/, "", target)
      if (target == "demos" || !(from in rank)) next
      if (!(target in rank) || rank[target] < rank[from]) print
    }')
  [ -n "$upward" ] && report "game/ includes a folder above it (order, top first: $order)" "$upward"
fi
exit $status
