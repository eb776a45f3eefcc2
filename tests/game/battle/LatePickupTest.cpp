#include <gtest/gtest.h>

#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "game/items/WeaponItem.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class LatePickupTest : public BattleFixture {};

// Coins and items still flying to the player when the run pays out (its result) are not lost:
// they reach the inventory and the save file as they land, and the run's gold counts them.
TEST_F(LatePickupTest, APickUpLandingAfterTheRunPaidOutIsKept) {
  Build();
  game.StepFrames(1);
  gm()->AddGold(5);
  Player::Kill(false);
  ASSERT_TRUE(StepUntil([&] { return gm()->RunEnded(); }, 5.0));
  const int paid = Inventory::Coins;
  const std::size_t items = Inventory::GetItemList()->size();
  gm()->AddGold(9);
  gm()->AddTemporaryitem(ItemFabrica::Create<WeaponItem>(ItemType::Rifle, ItemQuality::rare, 1));
  EXPECT_EQ(Inventory::Coins, paid + 9);
  EXPECT_EQ(Inventory::GetItemList()->size(), items + 1);
  EXPECT_EQ(gm()->GetGold(), 14);
  const auto saved = SaveSystem::Load<SaveObject>(SaveSystem::FilePath());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->PersistentGoldAmount, paid + 9);
}
}  // namespace
