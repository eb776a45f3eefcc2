#!/bin/sh
# Fails when a file includes a library outside the layer allowed to: SDL only in
# engine/*/sdl/, Box2D only in engine/physics/, and nothing of the game inside engine/.
set -u
cd "$(dirname "$0")/.."
status=0
report() {
  echo "layer rule broken: $1"
  echo "$2"
  status=1
}
sdl=$(grep -rlE '#include *[<"](SDL2?/)?SDL[_a-z]*\.h' engine game app 2>/dev/null | grep -vE '^engine/[a-z]+/sdl/')
[ -n "$sdl" ] && report "SDL is included outside engine/*/sdl/" "$sdl"
box=$(grep -rlE '#include *[<"]box2d/' engine game app 2>/dev/null | grep -v '^engine/physics/')
[ -n "$box" ] && report "Box2D is included outside engine/physics/" "$box"
up=$(grep -rlE '#include *"game/' engine 2>/dev/null)
[ -n "$up" ] && report "engine/ includes game code" "$up"
exit $status
