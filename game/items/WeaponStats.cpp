/*
 * Applies one passive feature's bonus to a weapon's numbers and formats those numbers for the log.
 */
#include "game/items/WeaponStats.h"

#include <fmt/format.h>

#include "game/items/FeatureExtentions.h"
#include "game/items/FeaturesData.h"
#include "game/items/ItemMath.h"

void WeaponStats::SetBonus(const FeaturesData& features) {
  // The bonus is worked out from a snapshot, so it rests on the numbers as they stood before this
  // change.
  const WeaponStats copy = *this;
  const float value = FeatureExtentions::GetValue(features.Type, features, copy);
  switch (features.Type) {
    case Features::PassWeapAddHolder:
      bulletCount = ItemMath::AddSaturating(bulletCount, ItemMath::RoundToEven(value));
      break;
    case Features::PassWeapAddCritChance:
      // The bonus is added, not multiplied: a chance of 0.01 with a value of 0.05 becomes 0.06.
      criticalСhance += value;
      break;
    case Features::PassWeapAddCritDmg:
      criticalDamage += value;
      break;
    // Other kinds, such as Pyro or PassAmmoAdd, change no weapon number here.
    default:
      break;
  }
}

std::string WeaponStats::ToString() const {
  return fmt::format("Name {0} MinDamage {1} MaxDamage{2} ReloadTime {3}", Name, MinDamage, MaxDamage, ReloadTime) +
         fmt::format("bulletCount {0} shotReload {1} criticalDamage {2} criticalСhance {3} UpgradeAdd {4}", bulletCount,
                     shotReload, criticalDamage, criticalСhance, UpgradeAdd);
}
