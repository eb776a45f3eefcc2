#pragma once

#include <memory>

#include "game/items/AmmoItem.h"
#include "game/items/WeaponItem.h"
#include "game/kinds/ItemType.h"

// What the player carries into battle, chosen in the menu: one weapon of the inventory and
// optionally one special ammunition; the shared standard rounds otherwise.
class InventoryEquipment {
 public:
  std::shared_ptr<WeaponItem> Weapon;

  // The shared standard rounds: StandartAmmo, common, level 1, equipped; made on first use.
  // Never an entry of the inventory and never saved.
  static const std::shared_ptr<AmmoItem>& StandartAmmo();

  // The special ammunition when set, else the standard rounds.
  std::shared_ptr<AmmoItem> Ammo() const { return _specAmmo ? _specAmmo : StandartAmmo(); }
  void SetAmmo(std::shared_ptr<AmmoItem> ammo) { _specAmmo = std::move(ammo); }

  // A weapon replaces the weapon, ammunition replaces the ammunition (both marked through
  // SetEquiped); anything else changes nothing.
  void Equip(const std::shared_ptr<IItem>& item);

  std::shared_ptr<AmmoItem> _specAmmo;
  ItemType _prefWeaponID = ItemType::Revolver;  // kind of the weapon before the last change
  int _prefHash = 0;                            // identity of that weapon, 0 when none
};
