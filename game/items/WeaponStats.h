#pragma once

#include <string>

#include "game/items/IStats.h"

// A weapon item's numbers: the current damage range, reload, magazine, rate and critical
// numbers, and the damage the next upgrade adds to both ends of the range.
class WeaponStats : public IStats {
 public:
  int MaxDamage = 0;
  int MinDamage = 0;
  float ReloadTime = 0.0f;      // seconds for a full reload
  int bulletCount = 0;          // magazine size
  float shotReload = 0.0f;      // seconds between two shots
  float criticalСhance = 0.0f;  // 0..1 (the "С" is Cyrillic)
  float criticalDamage = 0.0f;  // multiplier; 0 whenever criticalСhance is not above 0

  void SetBonus(const FeaturesData& features) override;
  std::string ToString() const;
};
