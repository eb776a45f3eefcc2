/*
 * Swaps the carried weapon or ammunition, moving the equipped mark from the old object to the new
 * one and remembering the previous weapon.
 */
#include "game/items/InventoryEquipment.h"

const std::shared_ptr<AmmoItem>& InventoryEquipment::StandartAmmo() {
  static const std::shared_ptr<AmmoItem> ammo = AmmoItem::Create(ItemType::StandartAmmo, ItemQuality::common, 1, true);
  return ammo;
}

void InventoryEquipment::Equip(const std::shared_ptr<IItem>& item) {
  if (auto weapon = std::dynamic_pointer_cast<WeaponItem>(item)) {
    if (Weapon) {
      _prefHash = Weapon->IdentityHash();
      _prefWeaponID = Weapon->IType;
      Weapon->SetEquiped(false);
    } else {
      _prefHash = 0;
      _prefWeaponID = ItemType::Revolver;
    }
    // Marked after the old weapon is cleared, so equipping the weapon already carried leaves it
    // marked.
    weapon->SetEquiped(true);
    Weapon = weapon;
  } else if (auto ammo = std::dynamic_pointer_cast<AmmoItem>(item)) {
    Ammo()->SetEquiped(false);
    ammo->SetEquiped(true);
    _specAmmo = ammo;
  }
}
