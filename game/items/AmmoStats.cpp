/*
 * Adds one feature slot's bonus to the matching number, scaled by the slot's quality.
 */
#include "game/items/AmmoStats.h"

#include "game/items/FeaturesData.h"

void AmmoStats::SetBonus(const FeaturesData& features) {
  const float q = static_cast<float>(static_cast<int>(features.ReqiredQuality));
  switch (features.Type) {
    case Features::PassAmmoAdd:
      // A slot of quality value 2 adds 3 here.
      DamageBonus += q + 1.0f;
      break;
    case Features::PassAmmoAdd2:
      CritDamageBonus += 10.0f * q;
      break;
    case Features::PassAmmoAdd3:
      CritChanceBonus += 100.0f * q;
      break;
    default:
      break;
  }
}
