#pragma once

#include <string>

#include "engine/math/Vector2.h"

class GameObject;
class Transform;

// The player's stick figure: its parts, the trigger that collects pick-ups, the aim with
// its arm and hand point (holding a placeholder the first installation replaces), the
// animator and the `Player`. Built by the battle scene and by the "Player/PlayerSurvivor"
// template ("PlayerFigure" builder).
class PlayerFigure {
 public:
  static GameObject* Build(const std::string& name, Vector2 at, Transform* parent = nullptr);
  static void Register();
};
