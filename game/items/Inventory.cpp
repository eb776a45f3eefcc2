/*
 * Keeps the player's items as stacks in one shared list, next to the coins and the equipment.
 * AddItem and RemoveItem both find stacks through StackCheck, then re-sort the list and, in the
 * menu, ask for a refresh. FuseStack is built from those two calls plus EquipItem, so it relies on
 * their stacking rules. Sorting replaces the list object instead of reordering it, so a pointer
 * taken from GetItemList earlier no longer follows the inventory.
 */
#include "game/items/Inventory.h"

#include <algorithm>
#include <string>

#include "engine/core/Console.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemFabrica.h"
#include "game/items/ItemMath.h"
#include "game/items/Loadout.h"

void Inventory::StartUp() {
  weaponItemList = std::make_shared<ItemList>();
  // The new list has to be in place first, because the starting pistol is added to it.
  _equipment = StartEquipment();
  // A developer's loadout (--loadout) takes the starting pistol's place.
  if (!Loadout::Starting.Empty()) Loadout::Starting.Apply();
}

std::shared_ptr<InventoryEquipment> Inventory::StartEquipment() {
  auto equipment = std::make_shared<InventoryEquipment>();
  auto pistol =
      std::dynamic_pointer_cast<WeaponItem>(ItemFabrica::CreateItem(ItemType::Pistol, ItemQuality::common, 1));
  equipment->Weapon = pistol;
  // The cast gives null when the created item is not a WeaponItem; the equipment then has no
  // weapon.
  if (pistol) {
    pistol->itsNew = false;
    pistol->isEquiped = true;
  }
  const auto ammo = equipment->Ammo();
  ammo->isEquiped = true;
  ammo->itsNew = false;
  return equipment;
}

std::shared_ptr<InventoryEquipment> Inventory::GetEquipment() {
  if (!_equipment) {
    Console::Error("_equipment == null Екстренно екиперуем пухи");
    // Reached before StartUp, after ResetState or after SetEquipment with null; callers can
    // therefore use the result without a null check.
    _equipment = StartEquipment();
  }
  return _equipment;
}

void Inventory::SetEquipment(std::shared_ptr<InventoryEquipment> equipment) { _equipment = std::move(equipment); }

void Inventory::AddCoins(int coins) { Coins = ItemMath::AddSaturating(Coins, coins); }

bool Inventory::StackCheck(const IItem& inventoryItem, const IItem& newItem) {
  // A legendary item matches nothing, so AddItem appends it as its own entry and RemoveItem takes
  // no copy away for it.
  return newItem.IQuality != ItemQuality::legendary && inventoryItem.IType == newItem.IType &&
         inventoryItem.IQuality == newItem.IQuality;
}

void Inventory::AddItem(const std::shared_ptr<IItem>& Item) {
  if (!weaponItemList) {
    Console::Error("Inventory AddItem weaponItemList == null ");
    weaponItemList = std::make_shared<ItemList>();
  }
  if (!Item) {
    Console::Error("Inventory AddItem Item == null ");
    return;
  }
  bool matched = false;
  const ItemList entries = *weaponItemList;  // equipping may not change the list, but be safe
  for (const auto& entry : entries) {
    if (!entry) {
      Console::Error("Inventory AddItem inventoryItem  == null ");
      continue;
    }
    if (!StackCheck(*entry, *Item)) continue;
    matched = true;
    entry->amountInStack = ItemMath::AddSaturating(entry->amountInStack, 1);
    // A level 5 copy joining a level 3 stack lifts the whole stack to level 5.
    entry->lvl = std::max(entry->lvl, Item->lvl);
    // The entry is equipped, not Item: after stacking, Item itself is not in the list.
    if (Item->isEquiped) EquipItem(entry);
  }
  if (!matched) {
    Item->amountInStack = ItemMath::AddSaturating(Item->amountInStack, 1);
    weaponItemList->push_back(Item);
  }
  SortItemList();
  RefreshIfInMenu();
}

void Inventory::RemoveItem(const std::shared_ptr<IItem>& Item) {
  if (!weaponItemList) {
    ReportMissingList();
    return;
  }
  if (Item) {
    std::shared_ptr<IItem> last;
    for (const auto& entry : *weaponItemList) {
      if (!entry || !StackCheck(*entry, *Item)) continue;
      entry->amountInStack -= 1;
      // The entry is only remembered here and erased after the loop, since erasing inside it would
      // invalidate the loop's iterators. Holding a shared_ptr also keeps the entry alive until
      // then.
      last = entry;
    }
    if (last && last->amountInStack <= 0) {
      weaponItemList->erase(std::find(weaponItemList->begin(), weaponItemList->end(), last));
    }
  }
  SortItemList();
  RefreshIfInMenu();
}

void Inventory::RemoveAllForce() {
  weaponItemList = std::make_shared<ItemList>();
  SortItemList();
  RefreshIfInMenu();
}

// A price equal to the coins is enough: 100 coins pay a price of 100 and leave 0. An item at
// MaxLvl is refused whatever the coins.
bool Inventory::CanUpgrade(const IItem& _item, int price) { return Coins >= price && _item.lvl < _item.MaxLvl; }

bool Inventory::UpgradeItem(const std::shared_ptr<IItem>& _item, int price) {
  if (!_item || !CanUpgrade(*_item, price)) return false;
  _item->Upgrade();
  Coins = ItemMath::AddSaturating(Coins, -price);
  // The level and the coins are both changed by now, so the file never gets one without the other.
  if (WriteSave != nullptr) {
    // A failed write is reported by the writer; the upgrade stands.
    if (WriteSave())
      Console::Info("Inventory: an upgrade to level " + std::to_string(_item->lvl) + " spent " + std::to_string(price) +
                    " coins");
  } else {
    Console::Warning("Inventory UpgradeItem: no save system is installed; the upgrade is not written to the save file");
  }
  return true;
}

std::shared_ptr<IItem> Inventory::FuseStack(const std::shared_ptr<IItem>& item) {
  if (!item) return nullptr;
  if (item->amountInStack <= 2) Console::Error("Pizdec!!! ты пытаешься слить пачку меньше 3 ");
  if (item->IQuality == ItemQuality::legendary) {
    // There is no quality above legendary: the copies stay as they are.
    Console::Error("FuseStack: a legendary item cannot be fused");
    return item;
  }
  const bool wasEquipped = item->isEquiped;
  std::shared_ptr<IItem> newItem = item->Merge();
  // The result goes in before the three copies come out. AddItem may only raise the count of an
  // existing entry, which is why the holder is looked up next.
  AddItem(newItem);
  // The merged object joins an existing entry of the next quality when there is one; that
  // entry, not the merged object, is what the list (and so the save file) holds.
  std::shared_ptr<IItem> holder = newItem;
  // Searches by pointer: found means the merged object was appended. A legendary result is always
  // found, as it never stacks.
  if (std::find(weaponItemList->begin(), weaponItemList->end(), newItem) == weaponItemList->end()) {
    for (const auto& entry : *weaponItemList) {
      if (entry && StackCheck(*entry, *newItem)) {
        holder = entry;
        break;
      }
    }
  }
  if (wasEquipped) {
    EquipItem(holder);
    // Copies can be left over, and the old entry must not stay marked as equipped: a stack of 5
    // still holds 2 after the fusion.
    item->isEquiped = false;
  }
  // Each call takes one copy, so a stack of exactly 3 reaches 0 on the last pass and leaves the
  // list.
  for (int i = 0; i < 3; ++i) RemoveItem(item);
  RefreshIfInMenu();
  return holder;
}

void Inventory::SortItemList() {
  if (!weaponItemList) weaponItemList = std::make_shared<ItemList>();
  // Legendary items keep their relative order; only the lower qualities go through SortByLvl. Null
  // entries drop out here, because SortByQuality skips them.
  auto sorted = std::make_shared<ItemList>(SortByQuality(*weaponItemList, ItemQuality::legendary));
  for (ItemQuality q : {ItemQuality::mythical, ItemQuality::rare, ItemQuality::uncommon, ItemQuality::common}) {
    const ItemList part = SortByLvl(SortByQuality(*weaponItemList, q));
    sorted->insert(sorted->end(), part.begin(), part.end());
  }
  weaponItemList = sorted;
}

ItemList Inventory::SortByQuality(const ItemList& items, ItemQuality itemQuality) {
  ItemList result;
  for (const auto& item : items) {
    if (item && item->IQuality == itemQuality) result.push_back(item);
  }
  return result;
}

ItemList Inventory::SortByLvl(const ItemList& items) {
  ItemList result = items;
  // Sorting upwards and then reversing puts the later of two equal levels first: levels 3a, 5, 3b
  // become 3a, 3b, 5 and then 5, 3b, 3a. The comparison dereferences both items, so the input must
  // hold no nulls.
  std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a->lvl < b->lvl; });
  std::reverse(result.begin(), result.end());
  return result;
}

void Inventory::EquipItem(const std::shared_ptr<IItem>& item) {
  GetEquipment()->Equip(item);
  // Raised after the equipment has changed, so listeners that read GetEquipment see the new state.
  if (!ItemEvents::OnEquip.Empty()) ItemEvents::OnEquip.Invoke(item.get());
}

void Inventory::SetItemList(const std::shared_ptr<ItemList>& _items, bool regenerate) {
  Log::Info("SetItemList");
  if (!_items) {
    Console::Error("SetItemList Item List is Null");
    weaponItemList = std::make_shared<ItemList>();
    return;
  }
  if (!regenerate) {
    // The caller's list is shared, not copied: later changes to its entries show on both sides.
    weaponItemList = _items;
    return;
  }
  weaponItemList = std::make_shared<ItemList>();
  for (const auto& saved : *_items) {
    if (!saved) continue;
    // Nothing below appends fresh, because the factory adds the item to the list, as it does for
    // the starting pistol. That is why the list is emptied before the loop.
    auto fresh = ItemFabrica::CreateItem(saved->IType, saved->IQuality, saved->lvl);
    fresh->ID = saved->ID;
    fresh->itsNew = false;
    fresh->isEquiped = saved->isEquiped;
    // Set after creation, so the saved count replaces the one the new item got when it was added.
    fresh->amountInStack = saved->amountInStack;
    Log::Info("SetItemList regenerate item " + EnumName(saved->IType));
  }
}

std::shared_ptr<ItemList> Inventory::GetItemList() {
  // Only reports the missing list; the caller still receives null.
  if (!weaponItemList) ReportMissingList();
  return weaponItemList;
}

void Inventory::ResetState() {
  weaponItemList = std::make_shared<ItemList>();
  Coins = 0;
  // The starting equipment is not rebuilt here but by StartUp or the next GetEquipment.
  _equipment.reset();
}

void Inventory::RefreshIfInMenu() {
  if (SceneManager::ActiveSceneName() == "Menu") MyEventSystem::TriggerEvent(EventKey::RefreshItems);
}

void Inventory::ReportMissingList() { Console::Error("GetItemList Item List is Null"); }
