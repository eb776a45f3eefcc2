#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

class Enemy;

// One hit on one enemy, made by each damage source and handed to the enemy.
struct HitEventArgs {
  ::Ref<::Enemy> Enemy;
  float Damage = 0.0f;  // the enemy truncates it toward zero
  bool IsCrit = false;
  Vector2 Pos;  // where the floating damage number appears (world units)
  bool isNeedShowInfo = true;

  HitEventArgs() = default;
  HitEventArgs(Ref<::Enemy> enemy, float damage, bool isCrit, Vector2 pos, bool needShowInfo = true)
      : Enemy(enemy), Damage(damage), IsCrit(isCrit), Pos(pos), isNeedShowInfo(needShowInfo) {}

  // The damage as the enemy applies it.
  int IntDamage() const { return static_cast<int>(Damage); }
  // "<enemy name>  Damage = <damage> isCrit= <True|False>"
  std::string ToString() const;
};
