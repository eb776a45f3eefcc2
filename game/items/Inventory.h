#pragma once

#include <memory>
#include <vector>

#include "game/items/IItem.h"
#include "game/kinds/ItemQuality.h"

class InventoryEquipment;

// Everything the player owns between runs: one list of items (weapons and ammunition, one
// entry per stack), the coins and the equipment. Kept for the whole process.
class Inventory {
 public:
  static inline std::shared_ptr<ItemList> weaponItemList = std::make_shared<ItemList>();
  static inline int Coins = 0;
  static inline std::shared_ptr<InventoryEquipment> _equipment;
  // Writes the save file at once, for the rules that save on the spot (every upgrade); true
  // when the file was written. The save system sits above the items, so it installs this
  // when it comes up (SaveSystem::Install); while it is missing nothing is written.
  static inline bool (*WriteSave)() = nullptr;

  // First start: an empty list and the starting equipment (Loadout::Starting when set).
  static void StartUp();
  // A common level-1 pistol (added to the list) with the standard rounds.
  static std::shared_ptr<InventoryEquipment> StartEquipment();
  // The equipment; the starting one (logged as an error) when there is none.
  static std::shared_ptr<InventoryEquipment> GetEquipment();
  static void SetEquipment(std::shared_ptr<InventoryEquipment> equipment);

  static int GetAllCoins() { return Coins; }
  static void LoadCoins(int coins) { Coins = coins; }
  static void AddCoins(int coins);

  // Same kind and quality, and the new item is not legendary.
  static bool StackCheck(const IItem& inventoryItem, const IItem& newItem);
  // One more copy: stacks onto every matching entry (keeping the higher level), else
  // appends the item itself.
  static void AddItem(const std::shared_ptr<IItem>& Item);
  // One copy less of every matching entry; the last one matched goes when none is left.
  static void RemoveItem(const std::shared_ptr<IItem>& Item);
  // Empties the list; coins and equipment stay.
  static void RemoveAllForce();

  static bool CanUpgrade(const IItem& _item, int price);
  // Upgrades for the price and writes the save file; false when it cannot.
  static bool UpgradeItem(const std::shared_ptr<IItem>& _item, int price);
  // Three copies become one of the next quality. Returns the entry that holds the result.
  static std::shared_ptr<IItem> FuseStack(const std::shared_ptr<IItem>& item);

  // Legendary first in their order, then mythical, rare, uncommon and common, each from
  // the highest level down.
  static void SortItemList();
  static ItemList SortByQuality(const ItemList& items, ItemQuality itemQuality);
  // From the highest level to the lowest; of equal levels the later one comes first.
  static ItemList SortByLvl(const ItemList& items);

  static void EquipItem(const std::shared_ptr<IItem>& item);
  // Installs a list read from the save file, or rebuilds its items from their templates.
  static void SetItemList(const std::shared_ptr<ItemList>& _items, bool regenerate);
  // The live list (not a copy).
  static std::shared_ptr<ItemList> GetItemList();
  // A new list of the entries of item class T, in list order.
  template <class T>
  static std::vector<std::shared_ptr<T>> GetItems();

  // Back to the state of a fresh process (tests).
  static void ResetState();

 private:
  static void RefreshIfInMenu();
  static void ReportMissingList();
};

template <class T>
std::vector<std::shared_ptr<T>> Inventory::GetItems() {
  std::vector<std::shared_ptr<T>> result;
  if (!weaponItemList) {
    ReportMissingList();
    return result;
  }
  for (const auto& item : *weaponItemList) {
    if (auto typed = std::dynamic_pointer_cast<T>(item)) result.push_back(typed);
  }
  return result;
}
