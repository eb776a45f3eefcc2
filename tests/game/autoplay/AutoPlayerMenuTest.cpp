#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/WeaponValue.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/UIInventory.h"
#include "tests/support/HeadlessGame.h"

namespace {
// The folder is named after the test and emptied on each call, so the second pass finds nothing
// saved by the first.
EngineSetup MenuSetup() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto path = std::filesystem::temp_directory_path() / ("holdvane-automenu-" + std::string(info->name()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  EngineSetup setup = HeadlessGame::TestSetup(3);
  setup.dataFolder = path.string();
  return setup;
}

// A returning player's start opens the menu: the automatic player looks at it for a moment,
// answers the resume prompt when there is one and so begins the run.
TEST(AutoPlayerMenuTest, TheMenuIsLeftForTheBattleByStartOrTheResumePrompt) {
  for (const bool snapshot : {false, true}) {
    SCOPED_TRACE(snapshot ? "with a run to resume" : "no run to resume");
    HeadlessGame game(MenuSetup());
    SaveSystem::FirstStart();
    if (snapshot) {
      TempSaveObject record;
      record.Temp_stage = 4;
      record.Temp_BarrikadeHP = 20;
      record.Temp_BarrikadeMaxHP = 30;
      record.Temp_compleated = {true, true};
      record.Perks = std::vector<Perk>{};
      Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(record));
    }
    AutoPlayer* player = AutoPlayer::Begin(3, 0, nullptr);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    game.StepSeconds(AutoPlayer::kMenuSeconds * 0.5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu") << "the menu is looked at first";
    game.StepSeconds(AutoPlayer::kMenuSeconds + 6.0);  // an interstitial may be shown first
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
    game.StepFrames(2);
    ASSERT_NE(BattleRefs::HoldvaneGM.Get(), nullptr);
    EXPECT_EQ(BattleRefs::HoldvaneGM.Get()->CurrentStage, snapshot ? 4 : 1);
    EXPECT_FALSE(player->Finished());
  }
}

// Between runs the managing player tends the inventory through the menu's buttons before it
// presses Start: the badge goes, the stack of four is fused once, the weapon expected to deal the
// most damage per second and the special ammunition are equipped, and the coins go into the
// weapon in hand. `keep` only presses Start.
TEST(AutoPlayerMenuTest, TheManagingPlayerFusesEquipsAndUpgradesBeforeTheRun) {
  for (const bool manage : {true, false}) {
    SCOPED_TRACE(manage ? "manage" : "keep");
    HeadlessGame game(MenuSetup());
    SaveSystem::FirstStart();
    for (int i = 0; i < 4; ++i) ItemFabrica::CreateItem(ItemType::Revolver, ItemQuality::common, 1);
    ItemFabrica::CreateItem(ItemType::Rifle, ItemQuality::common, 1);
    ItemFabrica::CreateItem(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
    Inventory::LoadCoins(1000);
    SaveSystem::Save();
    AutoPlayer* player = AutoPlayer::Begin(3, 0, nullptr);
    player->manage = manage;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    const Ref<UIInventory> inventory = World::FindObjectOfType<UIInventory>();
    ASSERT_TRUE(inventory.IsAlive());
    bool badgeDismissed = false;
    for (int i = 0; i < 4000 && SceneManager::ActiveSceneName() == "Menu"; ++i) {
      game.StepFrames(1);
      if (const UIInventory* screen = inventory.Get()) badgeDismissed = badgeDismissed || !screen->newCount;
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");

    const auto equipment = Inventory::GetEquipment();
    const auto weapons = Inventory::GetItems<WeaponItem>();
    const auto uncommon = std::find_if(weapons.begin(), weapons.end(), [](const auto& w) {
      return w->IType == ItemType::Revolver && w->IQuality == ItemQuality::uncommon;
    });
    if (!manage) {
      EXPECT_EQ(equipment->Weapon->IType, ItemType::Pistol);
      EXPECT_EQ(equipment->Weapon->lvl, 1);
      EXPECT_EQ(uncommon, weapons.end());
      EXPECT_EQ(equipment->Ammo(), InventoryEquipment::StandartAmmo());
      EXPECT_EQ(Inventory::GetAllCoins(), 1000);
      EXPECT_EQ(player->Prepared().coinsSpent, 0);
      EXPECT_FALSE(badgeDismissed);
      continue;
    }
    EXPECT_TRUE(badgeDismissed);
    EXPECT_NE(uncommon, weapons.end()) << "the three revolvers were fused";
    for (const auto& w : weapons) {
      EXPECT_LE(WeaponValue::ExpectedDps(*w), WeaponValue::ExpectedDps(*equipment->Weapon))
          << EnumName(w->IType) << " is expected to deal more than the weapon in hand";
    }
    ASSERT_NE(equipment->_specAmmo, nullptr);
    EXPECT_EQ(equipment->_specAmmo->IType, ItemType::ExplosiveAmmo);
    // 200 coins for level 2, 400 for level 3: 400 are left, short of the 600 for level 4.
    EXPECT_EQ(equipment->Weapon->lvl, 3);
    EXPECT_EQ(Inventory::GetAllCoins(), 400);
    const AutoPlayer::Tended& done = player->Prepared();
    EXPECT_EQ(done.fused, 1);
    EXPECT_EQ(done.upgraded, 2);
    EXPECT_EQ(done.coinsSpent, 600);
    EXPECT_GE(done.equipped, 1);
  }
}
}  // namespace
