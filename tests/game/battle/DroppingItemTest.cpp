/*
 * Exercises the life of a pick-up in the real battle scene: it is spawned, rests, flies to the
 * player, is credited to the run's temporary gold or items, and disappears. Completion and result
 * tests interrupt that path while drops are still out, checking that they are credited early and
 * that landing later adds nothing. Credit goes first to the manager's temporary totals, and from
 * there to the saved snapshot or the permanent inventory. The timings depend on about one second
 * of rest followed by one second of flight.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/GetItemsHalper.h"
#include "game/battle/Player.h"
#include "game/battle/Spirit.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class DroppingItemTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(1);
  }
  Vector3 PlayerAt() const { return player()->transform()->position(); }
};

TEST_F(DroppingItemTest, APickupRestsASecondThenFliesToThePlayerAndIsCollected) {
  struct Case {
    Vector3 from;
  };
  int gold = 0;
  // The starts are on the player, to the right and to the left, so neither distance nor direction
  // may change the timing. Gold carries over between cases, giving totals of 3, 6 and 9.
  for (const Case& c : {Case{PlayerAt()}, Case{{2.0f, -1.0f, 0.0f}}, Case{{-0.8f, -0.95f, 0.0f}}}) {
    Ref<DroppingItem> coin = DroppingItem::SpawnDroppingCoins(c.from, 3);
    ASSERT_TRUE(coin.IsAlive());
    game.StepSeconds(0.9);
    ASSERT_TRUE(coin.IsAlive()) << "it rests for a second, even on the player";
    EXPECT_FALSE(coin->GetComponent<Spirit>()->enabled());
    EXPECT_EQ(gm()->TemporaryGold, gold);
    // With 0.9 s already spent, rest and flight should end about 1.1 s from here; the limit of 1.6
    // s leaves half a second to spare.
    ASSERT_TRUE(StepUntil([&] { return !coin.IsAlive(); }, 1.6)) << "collected within its one-second flight";
    gold += 3;
    EXPECT_EQ(gm()->TemporaryGold, gold);
  }
  EXPECT_TRUE(gm()->TemporaryItems->empty());
}

TEST_F(DroppingItemTest, CoinsAddCoinsAndItemsAddTheItem) {
  auto weapon = ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
  auto ammo = ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  DroppingItem::SpawnDroppingItem(PlayerAt(), weapon);
  DroppingItem::SpawnDroppingItem(PlayerAt(), ammo);
  DroppingItem::SpawnDroppingCoins(PlayerAt(), 5);
  game.StepSeconds(2.2);
  EXPECT_TRUE(DroppingItem::Live().empty());
  EXPECT_EQ(gm()->TemporaryGold, 5);
  ASSERT_EQ(gm()->TemporaryItems->size(), 2u);
  // Both items land at about the same time, so the pistol is accepted in either slot.
  EXPECT_EQ(
      gm()->TemporaryItems->at(0)->IType == ItemType::Pistol || gm()->TemporaryItems->at(1)->IType == ItemType::Pistol,
      true);
}

TEST_F(DroppingItemTest, TouchedTwiceInOneStepItCountsOnce) {
  DroppingItem* coin = DroppingItem::SpawnDroppingCoins({1.0f, -1.0f, 0.0f}, 4);
  GameObject* collector = GameObject::Create("Collector");
  collector->AddComponent<GetItemsHalper>();
  auto* hand = collector->AddComponent<CircleCollider2D>(0.1f);
  auto* body = player()->GetComponent<Collider2D>();
  // The trigger callbacks are called directly, with no frame between them, so the coin is touched
  // three times, from both sides of the contact, before a step can remove it. The total must be 4,
  // not 12.
  coin->OnTriggerEnter(body);
  coin->OnTriggerEnter(hand);
  player()->OnTriggerEnter(coin->GetComponent<Collider2D>());
  EXPECT_EQ(gm()->TemporaryGold, 4);
  game.StepFrames(1);
  EXPECT_TRUE(DroppingItem::Live().empty());
}

TEST_F(DroppingItemTest, WhatIsOnTheFieldAtTheCompletionIsCreditedOnceAndSavedAgainBeforeTheReload) {
  DroppingItem::SpawnDroppingCoins({2.0f, -1.0f, 0.0f}, 6);
  DroppingItem::SpawnDroppingItem({2.5f, -1.0f, 0.0f},
                                  ItemFabrica::Create<AmmoItem>(ItemType::RicochetAmmo, ItemQuality::common, 1));
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  // No frame has run since the event, so the credit and the snapshot are both made inside the
  // StageComplete call, while the drops are still lying on the field.
  EXPECT_EQ(gm()->TemporaryGold, 6);
  EXPECT_EQ(Saved().Temp_GoldAmount, 6);
  ASSERT_NE(Saved().Temp_items, nullptr);
  EXPECT_EQ(Saved().Temp_items->size(), 1u);
  // They still fly in and land, adding nothing more.
  game.StepSeconds(2.5);
  EXPECT_TRUE(DroppingItem::Live().empty());
  EXPECT_EQ(gm()->TemporaryGold, 6);
  EXPECT_EQ(gm()->TemporaryItems->size(), 1u);
  // Gold gathered after the completion reaches the snapshot written before the reload.
  gm()->AddGold(2);
  // The snapshot still holds 6 at this point; the button must write it again with the 2 added
  // since, or the reloaded stage would start without them.
  gm()->uI->NextLvlBtn();
  EXPECT_EQ(Saved().Temp_GoldAmount, 8);
  game.StepFrames(3);
  // The reload replaces the scene's manager, so it is looked up again instead of being kept in a
  // pointer from before.
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->TemporaryGold, 8);
  EXPECT_EQ(gm()->CurrentStage, 2);
}
TEST_F(DroppingItemTest, WhatIsOnTheFieldAtTheResultIsPaidInWithTheResultAndCountedOnce) {
  DroppingItem::SpawnDroppingCoins({2.0f, -1.0f, 0.0f}, 9);
  DroppingItem::SpawnDroppingItem({2.5f, -1.0f, 0.0f},
                                  ItemFabrica::Create<WeaponItem>(ItemType::Rifle, ItemQuality::common, 1));
  // The permanent inventory need not start empty, so the checks below compare against these
  // counts, taken before the death pays anything in.
  const int coins = Inventory::Coins;
  const std::size_t items = Inventory::GetItemList()->size();
  Player::Kill(false);
  game.StepSeconds(1.2);  // the result opens before the pick-ups land
  // At 1.2 s the drops are past their rest but still in flight, which proves that the amounts
  // below were not credited by landing.
  ASSERT_FALSE(DroppingItem::Live().empty());
  EXPECT_EQ(Inventory::Coins, coins + 9);
  EXPECT_EQ(Inventory::GetItemList()->size(), items + 1);
  EXPECT_EQ(gm()->GetGold(), 9) << "the result panel reads them";
  // They land and add nothing more; a drop made after the result lands once.
  DroppingItem::SpawnDroppingCoins(PlayerAt(), 4);
  game.StepSeconds(3.0);
  EXPECT_TRUE(DroppingItem::Live().empty());
  EXPECT_EQ(gm()->GetGold(), 13);
  EXPECT_EQ(gm()->TemporaryItems->size(), 1u);
  // 9 paid in with the result plus 4 from the later drop gives 13; paying the first drop again on
  // landing would give 22.
  EXPECT_EQ(Inventory::Coins, coins + 13);
  EXPECT_EQ(Inventory::GetItemList()->size(), items + 1);
}
}  // namespace

namespace {
// An item drop wears its quality's colour; a kind the player has never owned (in the
// inventory or picked up earlier in the run) is marked by a beam of light and a chime.
TEST_F(DroppingItemTest, AnItemShowsItsQualityAndANewKindGetsABeam) {
  Inventory::weaponItemList->clear();
  Inventory::AddItem(ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1));
  struct Case {
    ItemType kind;
    ItemQuality quality;
    bool beam;
  };
  // The order matters: the third case expects no beam only because the second has already put a
  // Revolver among the run's items.
  const Case cases[] = {
      {ItemType::Pistol, ItemQuality::rare, false},        // owned
      {ItemType::Revolver, ItemQuality::common, true},     // never owned
      {ItemType::Revolver, ItemQuality::uncommon, false},  // picked up by the case before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.kind));
    // Asked before the spawn, while the drop itself cannot yet count as owned.
    EXPECT_EQ(DroppingItem::IsNewKind(c.kind), c.beam);
    Ref<DroppingItem> drop =
        DroppingItem::SpawnDroppingItem(PlayerAt(), ItemFabrica::Create<WeaponItem>(c.kind, c.quality, 1));
    ASSERT_TRUE(drop.IsAlive());
    EXPECT_EQ(drop->spriteRenderer->color, EnumExtentionsBase::GetColor(c.quality));
    // The beam object exists on every drop here; only its active state tells a new kind from a
    // known one.
    ASSERT_TRUE(drop->beam.IsAlive());
    EXPECT_EQ(drop->beam->activeSelf(), c.beam);
    ASSERT_TRUE(drop->icon.IsAlive());
    EXPECT_EQ(drop->icon->sprite, EnumExtentions::GetSprite(c.kind));
    // Waiting for the pick-up makes this kind known before the next case asks about it.
    ASSERT_TRUE(StepUntil([&] { return !drop.IsAlive(); }, 3.0));
  }
}

TEST(DroppingItemLook, IconsFitTheirTile) {
  struct Case {
    Vector2 natural;
    float side, scale;
  };
  // The scale is the tile side divided by the icon's longer side: 0.25 / 0.5 = 0.5, and 0.3 / 0.2
  // = 1.5, so small icons are enlarged. An icon of zero size gets 1 instead of a division by zero.
  for (const Case c :
       {Case{{0.5f, 0.25f}, 0.25f, 0.5f}, Case{{0.1f, 0.2f}, 0.3f, 1.5f}, Case{{0.0f, 0.0f}, 0.3f, 1.0f}}) {
    EXPECT_FLOAT_EQ(DroppingItem::FitScale(c.natural, c.side), c.scale);
  }
}
}  // namespace
