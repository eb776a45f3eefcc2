#pragma once

#include "game/items/IStats.h"

// An ammunition item's numbers: magazines' worth of rounds, the infinite flag and three
// bonuses that are only shown in the item details.
class AmmoStats : public IStats {
 public:
  int Count = 0;  // magazines: Count x the weapon's magazine size rounds
  bool Infinite = false;
  float DamageBonus = 0.0f;
  float CritDamageBonus = 0.0f;
  float CritChanceBonus = 0.0f;

  void SetBonus(const FeaturesData& features) override;
};
