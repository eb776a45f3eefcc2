/*
 * Checks the static Inventory: stacking, sorting, fusing, upgrading, equipping and rebuilding
 * items from a save. Items come from ItemFabrica and are shared pointers, so a test can hold an
 * item and see whether the list keeps that very object or another one. The list and the equipment
 * refer to the same items, and several tests make sure that a change to one is carried over to the
 * other. The final test counts the refresh events that list changes send in different scenes.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemFabrica.h"
#include "tests/game/items/ItemFixture.h"
#include "tests/support/HeadlessGame.h"

namespace {

class InventoryTest : public ItemFixture {
 protected:
  static std::shared_ptr<IItem> Make(ItemType type, ItemQuality q, int lvl) {
    return ItemFabrica::Create<IItem>(type, q, lvl);
  }
  // Refers to the list held at the moment of the call; fetch it again after SetItemList, which may
  // put another list in place.
  static ItemList& List() { return *Inventory::GetItemList(); }
};

TEST_F(InventoryTest, StackingKeepsTheFirstEntryAndTheHigherLevel) {
  auto first = Make(ItemType::Pistol, ItemQuality::common, 2);
  Inventory::AddItem(first);
  auto second = Make(ItemType::Pistol, ItemQuality::common, 5);
  Inventory::AddItem(second);
  ASSERT_EQ(List().size(), 1u);
  // The second pistol is merged and its object is not stored: the count goes to 2 and the level to
  // the higher of 2 and 5.
  EXPECT_EQ(List()[0], first);
  EXPECT_EQ(first->amountInStack, 2);
  EXPECT_EQ(first->lvl, 5);
  // Other quality or kind: a new entry. Legendary: always a new entry.
  Inventory::AddItem(Make(ItemType::Pistol, ItemQuality::rare, 1));
  Inventory::AddItem(Make(ItemType::Revolver, ItemQuality::common, 1));
  Inventory::AddItem(Make(ItemType::Pistol, ItemQuality::legendary, 1));
  auto legend = Make(ItemType::Pistol, ItemQuality::legendary, 1);
  Inventory::AddItem(legend);
  // One common pistol entry, one rare pistol, one revolver and two legendary pistols.
  EXPECT_EQ(List().size(), 5u);
  EXPECT_EQ(legend->amountInStack, 1);

  // Removing: one copy less; the last copy takes the entry; legendary is never removed.
  Inventory::RemoveItem(second);
  EXPECT_EQ(first->amountInStack, 1);
  Inventory::RemoveItem(second);
  EXPECT_EQ(std::count(List().begin(), List().end(), first), 0);
  Inventory::RemoveItem(legend);
  EXPECT_EQ(List().size(), 4u);
}

TEST_F(InventoryTest, SortOrderAndTieRule) {
  // Level 20 must still come after the legendary of level 1: quality is compared before level.
  auto lowMyth = Make(ItemType::Pistol, ItemQuality::mythical, 20);
  auto legend = Make(ItemType::Revolver, ItemQuality::legendary, 1);
  auto c1 = Make(ItemType::Pistol, ItemQuality::common, 3);
  auto c2 = Make(ItemType::Revolver, ItemQuality::common, 3);
  auto c3 = Make(ItemType::ExplosiveAmmo, ItemQuality::common, 4);
  auto rare = Make(ItemType::Pistol, ItemQuality::rare, 1);
  *Inventory::weaponItemList = {c1, c2, rare, lowMyth, c3, legend};
  Inventory::SortItemList();
  // Within a quality the higher level comes first and the type plays no part. The equal pair c1,
  // c2 comes out reversed, so the sort is not stable.
  EXPECT_EQ(List(), (ItemList{legend, lowMyth, rare, c3, c2, c1}));
  Inventory::SortItemList();  // equal levels swap on every sort
  EXPECT_EQ(List(), (ItemList{legend, lowMyth, rare, c3, c1, c2}));
  // An entry of a quality outside the tiers is dropped by the sort.
  auto odd = Make(ItemType::Pistol, ItemQuality::common, 1);
  // The value 9 lies outside the sorted tiers. The list has seven entries before the sort and six
  // after it.
  odd->IQuality = static_cast<ItemQuality>(9);
  List().push_back(odd);
  Inventory::SortItemList();
  EXPECT_EQ(List().size(), 6u);
}

TEST_F(InventoryTest, FusingThreeCommonsMakesOneUncommonAndKeepsItEquipped) {
  Inventory::StartUp();
  auto pistol = Inventory::GetEquipment()->Weapon;
  Inventory::AddItem(Make(ItemType::Pistol, ItemQuality::common, 1));
  Inventory::AddItem(Make(ItemType::Pistol, ItemQuality::common, 1));
  // The starting pistol is a common one, so the two added copies join its stack and bring it to
  // three.
  ASSERT_EQ(pistol->amountInStack, 3);
  ASSERT_TRUE(pistol->HaveStack());
  // The three copies are used up, their entry leaves the list and one item of the next quality
  // replaces it. As the old item was equipped, the equipment must follow to the new one.
  auto fused = Inventory::FuseStack(pistol);
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0], fused);
  EXPECT_EQ(fused->IQuality, ItemQuality::uncommon);
  EXPECT_EQ(fused->amountInStack, 1);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, fused);
  EXPECT_TRUE(fused->isEquiped);
  EXPECT_FALSE(pistol->isEquiped);
}

TEST_F(InventoryTest, FusingIntoAnExistingEntryEquipsThatEntry) {
  Inventory::StartUp();
  auto pistol = Inventory::GetEquipment()->Weapon;
  auto existing = Make(ItemType::Pistol, ItemQuality::uncommon, 1);
  Inventory::AddItem(existing);
  Inventory::AddItem(Make(ItemType::Pistol, ItemQuality::common, 1));
  Inventory::AddItem(Make(ItemType::Pistol, ItemQuality::common, 1));
  // An uncommon pistol is already listed, so the result is stacked onto it, 1 + 1 = 2, and that
  // entry is returned.
  auto holder = Inventory::FuseStack(pistol);
  EXPECT_EQ(holder, existing);
  EXPECT_EQ(existing->amountInStack, 2);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, existing);  // an entry of the list, so it is saved and found again
  ASSERT_EQ(List().size(), 1u);
  // A stack under three is logged and fused all the same; legendary is refused.
  auto two = Make(ItemType::Revolver, ItemQuality::common, 1);
  Inventory::AddItem(two);
  // The stack holds one copy. The error is only a report; the fuse goes on.
  Inventory::FuseStack(two);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "Pizdec!!! ты пытаешься слить пачку меньше 3 "));
  auto legend = Make(ItemType::Revolver, ItemQuality::legendary, 1);
  Inventory::AddItem(legend);
  // A copy, not a reference, so that it still shows the old entries after the call.
  const auto before = List();
  EXPECT_EQ(Inventory::FuseStack(legend), legend);
  EXPECT_EQ(List(), before);
}

TEST_F(InventoryTest, UpgradesCostCoinsAndWriteTheSave) {
  Inventory::StartUp();
  auto pistol = Inventory::GetEquipment()->Weapon;
  // One coin short of the price. The coin added below makes exactly 200, which must be enough and
  // leave 0.
  Inventory::LoadCoins(199);
  EXPECT_FALSE(Inventory::CanUpgrade(*pistol, 200));
  EXPECT_FALSE(Inventory::UpgradeItem(pistol, 200));
  Inventory::AddCoins(1);
  EXPECT_TRUE(Inventory::UpgradeItem(pistol, 200));
  EXPECT_EQ(pistol->lvl, 2);
  EXPECT_EQ(Inventory::GetAllCoins(), 0);
  EXPECT_TRUE(FileAccess::Exists(SaveSystem::FilePath()));
  pistol->lvl = pistol->MaxLvl;
  Inventory::AddCoins(1000000);
  // Coins are plentiful now, so the refusal comes from the level limit alone.
  EXPECT_FALSE(Inventory::CanUpgrade(*pistol, 1));
}

TEST_F(InventoryTest, EquipmentChoiceAndMissingEquipment) {
  auto equipment = std::make_shared<InventoryEquipment>();
  Inventory::SetEquipment(equipment);
  auto a = ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
  auto b = ItemFabrica::Create<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1);
  IItem* notified = nullptr;
  // The handler is registered under this test object and writes to a local variable, so it has to
  // be removed before that variable goes out of scope.
  ItemEvents::OnEquip.Add(this, [&](IItem* item) { notified = item; });
  Inventory::EquipItem(a);
  // No weapon was equipped before, so there is no earlier one to remember: the type is Revolver
  // and the hash 0.
  EXPECT_EQ(equipment->_prefWeaponID, ItemType::Revolver);
  EXPECT_EQ(equipment->_prefHash, 0);
  EXPECT_EQ(notified, a.get());
  Inventory::EquipItem(b);
  // Now the fields describe the weapon that was just replaced, by its type and its identity hash,
  // and the equipped flag has moved from a to b.
  EXPECT_EQ(equipment->_prefWeaponID, ItemType::Pistol);
  EXPECT_EQ(equipment->_prefHash, a->IdentityHash());
  EXPECT_FALSE(a->isEquiped);
  EXPECT_TRUE(b->isEquiped);
  ItemEvents::OnEquip.Remove(this);

  const auto& standard = InventoryEquipment::StandartAmmo();
  auto x = ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  auto y = ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::rare, 1);
  // This ammo is one shared object and not part of the list. Its flag is set by hand to show that
  // equipping other ammo clears it.
  standard->isEquiped = true;
  Inventory::EquipItem(x);
  EXPECT_FALSE(standard->isEquiped);
  EXPECT_EQ(equipment->Ammo(), x);
  Inventory::EquipItem(y);
  EXPECT_FALSE(x->isEquiped);
  EXPECT_TRUE(y->isEquiped);

  // Asking for equipment that is missing logs an error and supplies a set that has a weapon, so
  // the caller does not get null.
  Inventory::SetEquipment(nullptr);
  EXPECT_NE(Inventory::GetEquipment()->Weapon, nullptr);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "_equipment == null Екстренно екиперуем пухи"));
}

TEST_F(InventoryTest, RebuildingFromSavedItemsKeepsIdentityAndCounts) {
  auto saved = std::make_shared<ItemList>();
  auto w = ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::rare, 7);
  w->ID = 777;
  w->isEquiped = true;
  w->amountInStack = 2;
  w->Stats.MaxDamage = 999;  // stale numbers from an older data version
  saved->push_back(w);
  // With true, each saved item is created anew and takes over the ID, level, count and equipped
  // flag. The stats come from the current data instead, so the stored 999 turns back into 20.
  Inventory::SetItemList(saved, true);
  ASSERT_EQ(List().size(), 1u);
  const auto& rebuilt = List()[0];
  EXPECT_NE(rebuilt, w);
  EXPECT_EQ(rebuilt->ID, 777);
  EXPECT_EQ(rebuilt->lvl, 7);
  EXPECT_EQ(rebuilt->amountInStack, 2);
  EXPECT_TRUE(rebuilt->isEquiped);
  EXPECT_FALSE(rebuilt->itsNew);
  EXPECT_EQ(std::dynamic_pointer_cast<WeaponItem>(rebuilt)->Stats.MaxDamage, 20);
  // With false the given list itself is adopted, without copying.
  Inventory::SetItemList(saved, false);
  EXPECT_EQ(Inventory::GetItemList(), saved);
  // A null list is logged and replaced by an empty one, so List() can still be dereferenced.
  Inventory::SetItemList(nullptr, false);
  EXPECT_TRUE(List().empty());
  EXPECT_TRUE(console.Contains(LogLevel::Error, "SetItemList Item List is Null"));
}

// Counts refresh events while enabled. Subscribing and unsubscribing use the same event, object
// and method, and they come in pairs so that no handler outlives the object.
struct RefreshCounter : Component {
  int count = 0;
  void OnRefresh() { ++count; }
  void OnEnable() override { MyEventSystem::StartListening(EventKey::RefreshItems, this, &RefreshCounter::OnRefresh); }
  void OnDisable() override { MyEventSystem::StopListening(EventKey::RefreshItems, this, &RefreshCounter::OnRefresh); }
};

TEST_F(InventoryTest, ListChangesRefreshTheMenuOnly) {
  for (const char* scene : {"Menu", "Holdvane"}) {
    RefreshCounter* counter = nullptr;
    game.LoadScene(scene, [&] {
      // Created before the counter so that the event system exists when the counter subscribes.
      GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
      counter = GameObject::Create("counter")->AddComponent<RefreshCounter>();
    });
    auto item = Make(ItemType::Pistol, ItemQuality::common, 1);
    Inventory::AddItem(item);
    Inventory::RemoveItem(item);
    Inventory::RemoveAllForce();
    // Adding, removing and clearing each send one refresh in the menu, three in all; in the battle
    // scene the same calls send none.
    EXPECT_EQ(counter->count, std::string(scene) == "Menu" ? 3 : 0) << scene;
  }
}

}  // namespace
