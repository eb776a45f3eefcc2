/*
 * Fills the static battle equipment from the inventory and swaps the live features when another
 * ammunition supply is taken into use.
 */
#include "game/items/PlayerEquipment.h"

#include <algorithm>

#include "game/items/InventoryEquipment.h"

// Appends without clearing, so a second call without Reset would list supplies and features twice;
// Init guards against that with IsInited.
void PlayerEquipment::BuildBattleState(const std::shared_ptr<InventoryEquipment>& equipment) {
  _standartAmmo = InventoryEquipment::StandartAmmo()->ToPlayerAmmo();
  SpecialAmmo.push_back(_standartAmmo);
  if (equipment) {
    const auto ammo = equipment->Ammo();
    if (ammo != InventoryEquipment::StandartAmmo()) SpecialAmmo.push_back(ammo->ToPlayerAmmo());
    if (equipment->Weapon) {
      const auto features = equipment->Weapon->GetFeatures();
      Features.insert(Features.end(), features.begin(), features.end());
    }
  }
  CurrentAmmo = _standartAmmo;
}

void PlayerEquipment::Reset() {
  SpecialAmmo.clear();
  Features.clear();
  IsInited = false;
}

void PlayerEquipment::SetCurrent(const std::shared_ptr<PlayerAmmo>& ammo) {
  if (!ammo) return;
  const std::shared_ptr<PlayerAmmo> old = CurrentAmmo;
  if (old) old->isEquipped = false;
  ammo->isEquipped = true;
  Features.insert(Features.end(), ammo->BulletFeature.begin(), ammo->BulletFeature.end());
  if (old) {
    // Features match by pointer, one entry for each. Choosing the supply already in use therefore
    // adds its features and takes them out again.
    for (const auto& f : old->BulletFeature) {
      auto found = std::find(Features.begin(), Features.end(), f);
      if (found != Features.end()) Features.erase(found);
    }
  }
  CurrentAmmo = ammo;
}
