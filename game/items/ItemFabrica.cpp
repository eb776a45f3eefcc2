/*
 * Builds a weapon or ammunition object according to the kind; CreateItem then passes it to the
 * inventory, and still returns it when only an existing entry's stack grew.
 */
#include "game/items/ItemFabrica.h"

#include "game/items/Inventory.h"

std::shared_ptr<IItem> ItemFabrica::Make(ItemType type, ItemQuality quality, int lvl) {
  if (!IsWeaponKind(type)) return AmmoItem::Create(type, quality, lvl, false);
  return WeaponItem::Create(type, quality, lvl, false);
}

std::shared_ptr<IItem> ItemFabrica::CreateItem(ItemType type, ItemQuality quality, int lvl) {
  auto item = Make(type, quality, lvl);
  Inventory::AddItem(item);
  return item;
}
