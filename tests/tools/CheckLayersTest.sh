#!/bin/sh
# Runs tools/check-layers.sh on one tiny tree per case: a single file with a single include
# line. A case that must fail must also name the file, the line and the include.
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-layers.sh"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failures=0
n=0
# failed MESSAGE [OUTPUT]: prints the message and the output and counts the failure.
failed() {
  echo "$1"
  [ $# -lt 2 ] || echo "$2"
  failures=$((failures + 1))
}
# expect|file|include line
while IFS='|' read -r expect file line; do
  [ -n "$expect" ] || continue
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#pragma once\n\n%s\n' "$line" >"$tree/$file"
  out=$(sh "$script" "$tree" 2>&1)
  rc=$?
  case "$expect" in
    pass) [ $rc -eq 0 ] || failed "should pass: $file: $line (exit $rc)" "$out" ;;
    fail)
      if [ $rc -ne 1 ]; then
        failed "should fail: $file: $line (exit $rc)" "$out"
      elif ! printf '%s\n' "$out" | grep -qF "$file:3:$line"; then
        failed "the report does not name $file:3:$line:" "$out"
      fi
      ;;
  esac
done <<'CASES'
pass|game/kinds/ItemType.h|#include "game/kinds/EnumTraits.h"
pass|game/foundation/GM.h|#include "game/kinds/ItemType.h"
pass|game/items/Inventory.h|#include "game/foundation/Log.h"
pass|game/battle/Player.h|#include "game/persistence/SaveSystem.h"
pass|game/scenes/GameScenes.cpp|#include "game/autoplay/AutoPlayer.h"
pass|game/autoplay/AutoPlayer.cpp|#include "game/ui/Hud.h"
pass|game/demos/DemoScenes.cpp|#include "game/scenes/GameScenes.h"
pass|app/main.cpp|#include "game/demos/DemoScenes.h"
pass|game/foundation/Extensions.cpp|// #include "game/battle/Enemy.h" (a comment, not an include)
pass|engine/render/sdl/SdlRenderer.cpp|#include <SDL2/SDL.h>
pass|engine/physics/PhysicsSystem.cpp|#include <box2d/box2d.h>
pass|engine/runtime/Engine.cpp|#include "engine/ui/UiSystem.h"
pass|engine/ui/Text.cpp|#include "engine/render/Renderer.h"
pass|engine/scene/Component.cpp|#include "engine/routine/RoutineScheduler.h"
pass|engine/render/sdl/SdlRenderDevice.cpp|#include "engine/platform/Screen.h"
pass|engine/core/Time.cpp|#include "engine/core/Console.h"
fail|game/foundation/Extensions.cpp|#include "game/battle/Enemy.h"
fail|game/items/Inventory.cpp|#include "game/persistence/SaveSystem.h"
fail|game/persistence/TempSaveObject.h|#include "game/battle/Perk.h"
fail|game/kinds/ItemType.h|#include "game/foundation/EnumTraits.h"
fail|game/ads/AdManager.h|  #  include "game/items/IItem.h"
fail|game/ui/Hud.cpp|#include "game/showcase/Dummy.h"
fail|game/scenes/GameScenes.cpp|#include "game/demos/DemoScenes.h"
fail|game/battle/Wall.h|#include "game/nowhere/Thing.h"
fail|engine/core/Engine.cpp|#include "game/kinds/ItemType.h"
fail|game/items/ItemTemplates.cpp|#include <SDL2/SDL.h>
fail|game/battle/Enemy.cpp|#include <box2d/box2d.h>
fail|engine/platform/Input.cpp|#include "engine/render/Camera.h"
fail|engine/routine/RoutineScheduler.cpp|#include "engine/scene/Component.h"
fail|engine/core/Signal.cpp|#include "engine/scene/Component.h"
fail|engine/physics/PhysicsSystem.cpp|#include "engine/runtime/Engine.h"
fail|engine/platform/sdl/SdlWindowLoop.cpp|#include "engine/render/sdl/SdlRenderDevice.h"
CASES
# Forward declarations: the declaring file, its line, the defining file and its line. A
# type defined only above the declaring folder is refused; one defined in the declaring
# folder or below it (or nowhere in the layer: an outside library's) passes.
while IFS='|' read -r expect file line deffile defline; do
  [ -n "$expect" ] || continue
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/$(dirname "$file")" "$tree/$(dirname "$deffile")"
  printf '#pragma once\n\n%s\n' "$defline" >"$tree/$deffile"
  printf '#pragma once\n\n%s\n' "$line" >"$tree/$file"
  out=$(sh "$script" "$tree" 2>&1)
  rc=$?
  case "$expect" in
    pass) [ $rc -eq 0 ] || failed "should pass: $file: $line with $deffile: $defline (exit $rc)" "$out" ;;
    fail)
      if [ $rc -ne 1 ]; then
        failed "should fail: $file: $line with $deffile: $defline (exit $rc)" "$out"
      elif ! printf '%s\n' "$out" | grep -qF "$file:3:$line"; then
        failed "the report does not name $file:3:$line:" "$out"
      fi
      ;;
  esac
done <<'CASES'
fail|game/foundation/Queries.h|class Enemy;|game/battle/Enemy.h|class Enemy : public Component {
fail|game/kinds/Refs.h|struct Loadout;|game/items/Loadout.h|struct Loadout {
fail|game/items/Feature.h|  class Boss;|game/battle/Boss.h|class Boss final : public Enemy {
fail|engine/scene/GameObject.h|class RigidBody2D;|engine/physics/RigidBody2D.h|class RigidBody2D : public Component {
fail|engine/core/Signal.h|class Widget;|engine/ui/Widget.h|template <class T> class Widget {
pass|game/battle/Wall.h|class IItem;|game/items/IItem.h|class IItem {
pass|game/battle/Enemy.h|class EnemyHelth;|game/battle/EnemyHelth.h|class EnemyHelth : public Component {
pass|game/ui/Hud.h|class Text;|engine/ui/Text.h|class Text : public Component {
pass|engine/render/Renderer.h|struct SDL_Renderer;|engine/render/sdl/SdlRenderDevice.h|class SdlRenderDevice {
pass|engine/ui/Text.h|class Sprite;|engine/render/Sprite.h|class Sprite {
CASES
# A folder outside the order and code loose in game/ are reported by name.
mkdir -p "$work/folder/game/effects" "$work/loose/game" "$work/engine-folder/engine/gadgets"
printf '#pragma once\n' >"$work/folder/game/effects/Spark.h"
printf '#pragma once\n' >"$work/loose/game/Stray.h"
printf '#pragma once\n' >"$work/engine-folder/engine/gadgets/Widget.h"
for tree in folder loose engine-folder; do
  n=$((n + 1))
  if out=$(sh "$script" "$work/$tree" 2>&1); then
    failed "a tree with code outside the order passed"
  fi
  printf '%s\n' "$out" | grep -qE 'game/(effects/|Stray\.h)|engine/gadgets/' || failed "not named: $out"
done
if sh "$script" "$work/no-such-folder" >/dev/null 2>&1; then
  failed "a missing folder passed"
fi
echo "$n cases, $failures failed"
[ $failures -eq 0 ]
