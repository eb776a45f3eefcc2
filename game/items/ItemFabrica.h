#pragma once

#include <memory>

#include "game/items/AmmoItem.h"
#include "game/items/IItem.h"
#include "game/items/WeaponItem.h"

// Makes items of any kind: weapons for the kinds 0-8, ammunition for every other value.
class ItemFabrica {
 public:
  // A new item, added to the inventory.
  static std::shared_ptr<IItem> CreateItem(ItemType type, ItemQuality quality, int lvl);
  // A new item of class T (WeaponItem or AmmoItem), not added to the inventory; null when
  // the kind makes an item of the other class.
  template <class T>
  static std::shared_ptr<T> Create(ItemType type, ItemQuality quality, int lvl) {
    return std::dynamic_pointer_cast<T>(Make(type, quality, lvl));
  }

 private:
  static std::shared_ptr<IItem> Make(ItemType type, ItemQuality quality, int lvl);
};
