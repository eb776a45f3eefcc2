#pragma once

#include <string>

#include "game/items/ScriptableItem.h"

// An ammunition template.
class AmmoData : public ScriptableItem {
 public:
  int Count = 0;                 // magazines per level of the item
  float DamageBonus = 0.0f;      // shown in the details only
  float CritDamageBonus = 0.0f;  // shown in the details only
  float CritChanceBonus = 0.0f;  // shown in the details only
  bool Infinite = false;         // never runs out (the standard rounds)
  std::string VisualEffect;
};
