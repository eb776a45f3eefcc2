#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/io/DataReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/items/InventoryEquipment.h"
#include "tests/game/items/ItemFixture.h"
#include "tests/support/HeadlessGame.h"

// Where a lower folder of game/ sets off something higher, the higher one installs a hook.
// These tests show that each hook is in place after the way the game brings that layer up.
namespace {
class LayerHooksTest : public ItemFixture {
 protected:
  // Upgrades the equipped weapon for what it costs; true when the save file exists after.
  static bool UpgradeWritesTheFile() {
    std::filesystem::remove(SaveSystem::FilePath());
    auto weapon = Inventory::GetEquipment()->Weapon;
    Inventory::AddCoins(200);
    EXPECT_TRUE(Inventory::UpgradeItem(weapon, 200));
    return FileAccess::Exists(SaveSystem::FilePath());
  }
};

// Every upgrade writes the save file at once; the inventory reaches the writer through the
// hook that the save system installs when it comes up, by whichever of its entries.
TEST_F(LayerHooksTest, TheSaveSystemInstallsTheUpgradesWriterWhenItComesUp) {
  struct Case {
    const char* entry;
    std::function<void()> bringUp;
  };
  const Case cases[] = {
      {"Load (start-up)", [] { SaveSystem::Load(false); }},
      {"FirstEntry (first start)", [] { SaveSystem::FirstEntry(); }},
      {"ResetState (tests)", [] { SaveSystem::ResetState(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    NextProcess();
    Inventory::StartUp();
    Inventory::WriteSave = nullptr;  // a process whose save system has not come up yet
    console.Clear();
    EXPECT_FALSE(UpgradeWritesTheFile());
    EXPECT_TRUE(console.Contains(LogLevel::Warning, "no save system is installed"));
    c.bringUp();
    EXPECT_NE(Inventory::WriteSave, nullptr);
    EXPECT_TRUE(UpgradeWritesTheFile());
  }
}

// The catalogue's weapon fields name item kinds; the item templates resolve them through the
// hook they install, and without it the fields are reported and keep their value.
TEST_F(LayerHooksTest, CatalogueWeaponsComeFromTheItemTemplates) {
  HeadlessGame game;
  GameAssets* assets = nullptr;
  game.LoadScene("Menu", [&] { assets = GameObject::Create("Assets")->AddComponent<GameAssets>(); });
  ASSERT_NE(GameAssets::WeaponTemplate, nullptr) << "installed by the item templates before any scene";

  const nlohmann::json data = {{"weapon1", "Pistol"}, {"weapon2", "StandartAmmo"}, {"weapon3", "Nothing"}};
  DataReader reader(data, "GameAssets.json");
  assets->Load(reader);
  EXPECT_EQ(assets->weapon1, dynamic_cast<const WeaponData*>(ItemTemplates::Load(ItemType::Pistol)));
  EXPECT_NE(assets->weapon1, nullptr);
  EXPECT_EQ(assets->weapon2, nullptr);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "\"StandartAmmo\" has no weapon template"));
  EXPECT_TRUE(console.Contains(LogLevel::Error, "\"Nothing\" is not an item kind"));

  const auto installed = GameAssets::WeaponTemplate;
  GameAssets::WeaponTemplate = nullptr;
  const WeaponData* before = assets->weapon1;
  const nlohmann::json revolver = {{"weapon1", "Revolver"}};
  DataReader second(revolver, "GameAssets.json");
  assets->Load(second);
  GameAssets::WeaponTemplate = installed;
  EXPECT_EQ(assets->weapon1, before);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "no item templates are loaded"));
}

// The drop clock runs only while a battle manager lives; the foundation tells that from the
// reference alone, without knowing the manager's class.
TEST(LayerHooksClockTest, TheDropClockRunsOnlyWithALiveBattleManager) {
  HeadlessGame game;
  game.LoadScene("Holdvane", [] {
    GameObject::Create("Keep")->AddComponent<DontDestroy>();
    GameObject::Create("GM")->AddComponent<HoldvaneGameManager>();
  });
  game.StepFrames(30);
  const float inBattle = UpdateTimerTime::TimeWithoutDropItem;
  EXPECT_NEAR(inBattle, 1.0f, 0.05f);
  SceneManager::RegisterScene("Menu", [] {});
  SceneManager::LoadScene("Menu");
  game.StepFrames(30);
  EXPECT_NEAR(UpdateTimerTime::TimeWithoutDropItem, inBattle, 0.05f) << "stands still in the menu";
}
}  // namespace
