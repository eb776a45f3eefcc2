#!/bin/sh
# Fails when a file includes something outside the layer allowed to, and prints each such
# file with the include line:
# - SDL only in engine/*/sdl/, Box2D only in engine/physics/, nothing of the game in engine/;
# - engine/ folders in this order, each including only itself and the folders after it:
#     runtime replay ads loc audio anim tween physics ui render prefs platform resources scene routine io math core
#   (a backend folder such as render/sdl/ is part of its folder); a folder of engine/ that is
#   not in the order is reported;
# - game/ folders in this order, each including only itself and the folders after it:
#     scenes autoplay debug showcase ui battle persistence items ads foundation kinds
#   game/demos/ may include any game folder and no game folder includes it. A folder of
#   game/ that is not in the order is reported, so a new one gets its place;
# - in engine/ and game/, a forward declaration (`class X;`, `struct X;`) names no type that is
#   defined only in a folder above the declaring one: a lower folder reaches a higher type
#   through a hook or interface of its own, never by holding it. The few declarations older
#   than this rule are listed in $waiting (file:type) until they move; the list only shrinks.
# Usage: check-layers.sh [ROOT]   (ROOT is the repository, by default the one holding this script)
set -u
root=${1:-"$(dirname "$0")/.."}
if ! cd "$root" 2>/dev/null; then
  echo "check-layers: there is no folder $root to check" >&2
  exit 2
fi
order="scenes autoplay debug showcase ui battle persistence items ads foundation kinds"
waiting="game/foundation/GameAssets.h:WeaponData"
engine_order="runtime replay ads loc audio anim tween physics ui render prefs platform resources scene routine io math core"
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

# Lines from `grep -n` over one layer (file:line:text), kept when the folder named after
# "<layer>/" in the quoted path ranks above the file's own folder. $1: the layer, $2: its order.
above() {
  awk -v layer="$1" -v order="$2" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      split($0, path, "/"); from = path[2]
      target = $0; sub("^[^:]*:[0-9]+:[^\"]*\"" layer "/", "", target); sub(/\/.*/, "", target)
      if (!(from in rank)) next
      if (!(target in rank) || rank[target] < rank[from]) print
    }'
}

if [ -d engine ]; then
  for dir in engine/*/; do
    [ -d "$dir" ] || continue
    name=$(basename "$dir")
    case " $engine_order " in
      *" $name "*) ;;
      *) report "engine/$name/ has no place in the order of engine/'s folders" "engine/$name/" ;;
    esac
  done
  engine_up=$(printf '%s\n' "$all" | grep '^engine/' | grep -E '#[[:space:]]*include *"engine/' | above engine "$engine_order")
  [ -n "$engine_up" ] && report "engine/ includes a folder above it (order, top first: $engine_order)" "$engine_up"
fi

# Forward declarations of a type defined only above the declaring folder. Definitions are
# `class X {`, `class X : ...`, `class X final` (after a template head or not); a name defined
# in the declaring folder or below it is not reported.
declarations() {
  layer=$1
  layer_order=$2
  [ -d "$layer" ] || return 0
  decls=$(grep -rnIE '^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*;' "$layer" 2>/dev/null)
  [ -n "$decls" ] || return 0
  defs=$(grep -rhnIE --with-filename '^[[:space:]]*(template[[:space:]]*<.*>[[:space:]]*)?(class|struct)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*([[:space:]]+final)?[[:space:]]*([:{]|$)' "$layer" 2>/dev/null)
  { printf '%s\n' "$defs" | sed 's/^/D|/'; printf '%s\n' "$decls" | sed 's/^/F|/'; } | awk -v order="$layer_order" -v top="$3" -v waiting="$waiting" '
    BEGIN {
      n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i
      n = split(waiting, w, /[[:space:]]+/); for (i = 1; i <= n; i++) if (w[i] != "") old[w[i]] = 1
    }
    function folder(line,   path) { split(line, path, "/"); return path[2] }
    function typename(text) {
      sub(/^[^:]*:[0-9]+:/, "", text); sub(/^[[:space:]]*template[[:space:]]*<.*>[[:space:]]*/, "", text)
      sub(/^[[:space:]]*(class|struct)[[:space:]]+/, "", text); sub(/[^A-Za-z0-9_].*$/, "", text)
      return text
    }
    /^D\|/ { line = substr($0, 3); f = folder(line); if (f == top) r = 0; else if (f in rank) r = rank[f]; else next
              t = typename(line); if (!(t in lowest) || r > lowest[t]) lowest[t] = r; next }
    /^F\|/ { line = substr($0, 3); f = folder(line); if (!(f in rank)) next
              t = typename(line); file = line; sub(/:.*/, "", file)
              if ((t in lowest) && lowest[t] < rank[f] && !((file ":" t) in old)) print line }'
}
game_decls=$(declarations game "$order" demos)
[ -n "$game_decls" ] && report "game/ declares a type of a folder above it (order, top first: $order)" "$game_decls"
engine_decls=$(declarations engine "$engine_order" "")
[ -n "$engine_decls" ] && report "engine/ declares a type of a folder above it (order, top first: $engine_order)" "$engine_decls"
# A listed declaration that has moved leaves the list (in this repository; another tree
# checked, such as a test's, has its own files).
moved=""
[ -f tools/check-layers.sh ] || waiting=""
for entry in $waiting; do
  file=${entry%%:*}
  type=${entry#*:}
  [ -f "$file" ] || continue
  grep -qE "^[[:space:]]*(class|struct)[[:space:]]+$type[[:space:]]*;" "$file" || moved="$moved$entry
"
done
[ -n "$moved" ] && report "a declaration in check-layers.sh's waiting list has moved: take it off the list" "${moved%?}"
exit $status
