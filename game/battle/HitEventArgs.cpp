/*
 * Formats a hit as one line of text; when the enemy is gone, its name is left empty.
 */
#include "game/battle/HitEventArgs.h"

#include <fmt/format.h>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

std::string HitEventArgs::ToString() const {
  const Component* enemy = Enemy.As<Component>();
  const std::string name = enemy != nullptr ? enemy->gameObject()->name() : std::string();
  return fmt::format("{0}  Damage = {1} isCrit= {2}", name, Damage, IsCrit ? "True" : "False");
}
