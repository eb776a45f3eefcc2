/*
 * Sorts an equipped item by its dynamic type into the weapon or the ammunition slot, then sets
 * that slot's sprite and background colour. OnEquip is reached in two ways: from the equip event,
 * and from one delayed read of the inventory after start that fills in what was equipped earlier.
 */
#include "game/ui/UIEquipment.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/foundation/GameEvents.h"
#include "game/items/AmmoItem.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemEvents.h"
#include "game/items/WeaponItem.h"

namespace {
std::string Describe(const Image* image) { return image != nullptr ? image->gameObject()->name() : "null"; }
}  // namespace

void UIEquipment::OnCreate() {
  // Bound to creation and destruction rather than to enabling, so equips made while the menu is
  // hidden still update the pictures.
  ItemEvents::OnEquip.Add(this, [this](IItem* item) { OnEquip(item); });
}

void UIEquipment::OnDestroy() { ItemEvents::OnEquip.Remove(this); }

void UIEquipment::OnStart() { StartRoutine(ShowEquipment()); }

Routine UIEquipment::ShowEquipment() {
  co_await WaitSeconds(1.0f);
  // Read after the wait, so it reflects the equipment at that moment. An empty slot yields null,
  // which OnEquip ignores.
  const auto equipment = Inventory::GetEquipment();
  OnEquip(equipment->Ammo().get());
  OnEquip(equipment->Weapon.get());
}

void UIEquipment::OnEquip(IItem* item) {
  if (item == nullptr) return;
  // A failure is logged with the names of the four images, "null" marking an unset one, and does
  // not reach whoever raised the event.
  try {
    if (dynamic_cast<WeaponItem*>(item) != nullptr) {
      UpdateWeapon(item);
      if (Image* bg = WeaponBG.Get()) bg->SetColor(item->GetColor());
    } else if (dynamic_cast<AmmoItem*>(item) != nullptr) {
      UpdateAmmo(item);
      if (Image* bg = AmmoBG.Get()) bg->SetColor(item->GetColor());
    }
  } catch (const std::exception& error) {
    Console::Error(fmt::format("{0}/ {1}/ {2}/ {3}/ {4}/  {5} ", error.what(), Describe(WeaponBG.Get()),
                               Describe(WeaponImage.Get()), Describe(AmmoBG.Get()), Describe(AmmoImage.Get()),
                               EnumName(item->IType)));
  }
}

void UIEquipment::UpdateWeapon(IItem* item) {
  if (Image* image = WeaponImage.Get(); image != nullptr && item != nullptr) {
    image->SetSprite(EnumExtentions::GetSprite(item->IType));
  }
}

void UIEquipment::UpdateAmmo(IItem* item) {
  if (Image* image = AmmoImage.Get(); image != nullptr && item != nullptr) {
    image->SetSprite(EnumExtentions::GetSprite(item->IType));
  }
}
