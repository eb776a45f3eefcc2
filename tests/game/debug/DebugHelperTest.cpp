/*
 * Drives the debug panel through its own buttons, in the battle and in the menu, and checks what
 * the presses leave in the inventory, the save file, the time scale and the active scene. The
 * fixture sets the static DebugHelper::Activated before a scene is built, and the tests then find
 * the panel by name in whatever scene is loaded. A typical test builds the battle, toggles the
 * panel open, presses a button by its exact label and reads static game state. Frames are stepped
 * between a click and its check. A derived fixture runs with the flag off and checks that the
 * panel and its keys stay dead.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/debug/DebugButton.h"
#include "game/debug/DebugHelper.h"
#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/persistence/SaveSystem.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

// The labels in order; {0} is the number of battle supplies when the panel opens.
const std::vector<std::string> kLabels = {"Check Debug",
                                          "AddItem",
                                          "Remove",
                                          "ClearInventory",
                                          "Inventory Check Nulls ",
                                          "Save Inventory ",
                                          "SaveCloud ",
                                          "LoadCloud ",
                                          "Load ",
                                          "DeleteSaves ",
                                          "KillPlayer ",
                                          "RefreshInventory ",
                                          "TestScene ",
                                          "AddGold ",
                                          "AddBullets for {0} 100",
                                          "Show Features ",
                                          "LocalisedStringsToLog ",
                                          "PlayerStats.GetInfo ",
                                          "Show RewarderAdd ",
                                          "FullscreenShow ",
                                          "BannerShow "};

// The battle with its debug menu switched on as --debug does, driven through its buttons.
class DebugHelperTest : public BattleFixture {
 protected:
  // The flag is static and outlives the test, so it is set before the test body builds a scene and
  // cleared again in the destructor, whatever the test's outcome.
  explicit DebugHelperTest(bool activated = true) { DebugHelper::Activated = activated; }
  ~DebugHelperTest() override { DebugHelper::Activated = false; }

  // Looked up afresh on each call, because a scene load replaces the object and a kept pointer
  // would dangle. Buttons() and Toggle() use the result unchecked, so they need a scene where the
  // panel is active.
  DebugHelper* helper() const {
    GameObject* o = GameObject::Find("DebugHelper");
    return o != nullptr ? o->GetComponent<DebugHelper>() : nullptr;
  }
  // The live buttons of the panel, in order.
  std::vector<DebugButton*> Buttons() const {
    // Inactive children and those without a DebugButton are skipped, so the result can be shorter
    // than the raw children() list.
    std::vector<DebugButton*> out;
    for (const auto& child : helper()->Root->gameObject()->children()) {
      if (!child->activeSelf()) continue;
      if (auto* b = child->GetComponent<DebugButton>()) out.push_back(b);
    }
    return out;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (DebugButton* b : Buttons()) out.push_back(b->Text->text());
    return out;
  }
  // Fills in the placeholder, whose length is the 3 in the replace: with 4 supplies "AddBullets
  // for {0} 100" becomes "AddBullets for 4 100". The size is read at the call, so the result
  // matches the panel as long as the supplies have not changed in number since it opened.
  static std::vector<std::string> Expected() {
    std::vector<std::string> out = kLabels;
    for (std::string& label : out) {
      const auto at = label.find("{0}");
      if (at != std::string::npos) label.replace(at, 3, std::to_string(PlayerEquipment::SpecialAmmo.size()));
    }
    return out;
  }
  // The battle after its first frames: the player holds the supplies of the run.
  void BuildBattle() {
    Build();
    game.StepFrames(2);
  }
  // The same button opens and closes the panel, so the effect depends on the state before the
  // call.
  void Toggle() {
    helper()->ShowBtn->onClick.Invoke();
    game.StepFrames(1);
  }
  // Clicks the panel's button with the label; fails the test when there is none.
  void Press(const std::string& label) {
    // Labels are compared whole, trailing space included. The function returns straight after the
    // click, since the click and the frame may destroy the buttons whose pointers were collected
    // for the loop.
    for (DebugButton* b : Buttons()) {
      if (b->Text->text() != label) continue;
      b->Button->onClick.Invoke();
      game.StepFrames(1);
      return;
    }
    ADD_FAILURE() << "no button \"" << label << "\"";
  }
};

TEST_F(DebugHelperTest, OpeningTwiceLeavesOneSetOfButtonsLabelledAsListed) {
  BuildBattle();
  ASSERT_NE(helper(), nullptr);
  EXPECT_FALSE(helper()->Root->gameObject()->activeSelf());
  Toggle();
  EXPECT_EQ(Labels(), Expected());
  Toggle();
  game.StepFrames(1);
  EXPECT_FALSE(helper()->Root->gameObject()->activeSelf());
  // Closing destroys the buttons instead of hiding them; otherwise the next opening would add a
  // second set.
  EXPECT_TRUE(helper()->Root->gameObject()->children().empty());
  Toggle();
  EXPECT_EQ(Labels(), Expected());
  // Closed and opened again within one frame: still one set.
  helper()->ShowBtn->onClick.Invoke();
  helper()->ShowBtn->onClick.Invoke();
  game.StepFrames(1);
  // The raw child count is used here, not Buttons(), so that inactive leftovers of the closed set
  // would be noticed too.
  EXPECT_EQ(helper()->Root->gameObject()->children().size(), kLabels.size());
}

TEST_F(DebugHelperTest, AddItemGivesCommonItemsAndNeverStandardAmmunition) {
  BuildBattle();
  Toggle();
  // Emptied first, so that the items examined below come from the button alone and not from the
  // starting equipment.
  Inventory::RemoveAllForce();
  for (int i = 0; i < 150; ++i) Press("AddItem");
  std::set<ItemType> kinds;
  for (const auto& item : *Inventory::GetItemList()) {
    kinds.insert(item->IType);
    EXPECT_NE(item->IType, ItemType::StandartAmmo);
    EXPECT_NE(item->IType, ItemType::None);
    EXPECT_EQ(item->IQuality, ItemQuality::common);
    EXPECT_EQ(item->lvl, 1);
  }
  // With None and StandartAmmo ruled out above, at most 13 of the 15 ItemType values can turn up
  // in the 150 presses.
  EXPECT_GE(kinds.size(), 10u);  // the draw covers the kinds
}

TEST_F(DebugHelperTest, AddBulletsFillsEveryBattleSupply) {
  BuildBattle();
  ASSERT_FALSE(PlayerEquipment::SpecialAmmo.empty());
  // Starting at 3 tells filling from adding: the button must leave 100, not 103.
  for (const auto& ammo : PlayerEquipment::SpecialAmmo) ammo->BulletsCount = 3;
  Toggle();
  Press("AddBullets for " + std::to_string(PlayerEquipment::SpecialAmmo.size()) + " 100");
  for (const auto& ammo : PlayerEquipment::SpecialAmmo) EXPECT_EQ(ammo->BulletsCount, 100);
}

TEST_F(DebugHelperTest, KillPlayerEndsInTheReviveOffer) {
  BuildBattle();
  Toggle();
  Press("KillPlayer ");
  EXPECT_EQ(fallingWalls, 1);
  ASSERT_EQ(deaths.size(), 1u);
  // The death is recorded within the frame of the click, but the panel event follows later, so up
  // to 4 seconds are stepped for it.
  ASSERT_TRUE(StepUntil([this] { return !panels.empty(); }, 4.0));
  EXPECT_EQ(panels.front().first, UIEvents::Awake);
}

TEST_F(DebugHelperTest, DeleteSavesLeavesNullOnDiskAndNothingInMemory) {
  BuildBattle();
  // Coins, an item, a stage and a snapshot are put in place first, so that the checks below would
  // fail if the button did nothing.
  Inventory::AddCoins(5000);
  ItemFabrica::CreateItem(ItemType::Rifle, ItemQuality::rare, 3);
  SaveSystem::SetMaxStage(9);
  ASSERT_TRUE(SaveSystem::Save());
  Snapshot(3, 20, 30);
  Toggle();
  Press("DeleteSaves ");
  std::string text, error;
  ASSERT_TRUE(FileAccess::ReadText(SaveSystem::FilePath(), text, error)) << error;
  // The save file stays on disk with "null" as its whole content, which is why the read above must
  // succeed.
  EXPECT_EQ(text, "null");
  EXPECT_EQ(Inventory::GetAllCoins(), 0);
  EXPECT_TRUE(Inventory::GetItemList()->empty());
  EXPECT_EQ(SaveSystem::GetMaxStage(), 0);
  EXPECT_FALSE(SaveSystem::IsNotFirstEntry);
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey));
}

TEST_F(DebugHelperTest, TheKeypadTimeScaleStopsAtZero) {
  BuildBattle();
  InputScript keys;
  const double t = Time::realtimeAsDouble;
  // Twelve taps from t + 0.1 to t + 1.2: at 0.1 a tap, ten bring the scale from 1 to zero and two
  // more push against the floor. The script runs on real time, which goes on while the time scale
  // is zero.
  for (int i = 0; i < 12; ++i) keys.KeyTap(t + 0.1 * (i + 1), KeyCode::KeypadMinus, 0.05);
  keys.KeyTap(t + 1.5, KeyCode::KeypadPlus, 0.05);
  Input::Play(std::move(keys));
  game.StepSeconds(1.4);
  EXPECT_EQ(Time::timeScale, 0.0f);
  game.StepSeconds(0.2);
  // The plus at t + 1.5 lies between the two checks. From a scale held at zero it gives 0.1; a
  // value that had run on to -0.2 would give -0.1.
  EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
  // The scale is static, so it is put back for the tests that follow.
  Time::timeScale = 1.0f;
}

TEST_F(DebugHelperTest, TheTestSceneOpensAtStageOne) {
  // Taken before the battle is built, so the run resumes at stage 4 and the stage 1 seen later
  // must come from the test scene.
  Snapshot(4, 30, 30);
  BuildBattle();
  ASSERT_EQ(gm()->CurrentStage, 4);
  Toggle();
  Press("TestScene ");
  ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "TestScene"; }, 1.0));
  // gm() can be null while the new scene starts, so it is tested before its stage is read.
  ASSERT_TRUE(StepUntil([this] { return gm() != nullptr && gm()->CurrentStage == 1; }, 1.0));
}

TEST_F(DebugHelperTest, TheMenuHasThePanelToo) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  game.StepFrames(2);
  ASSERT_NE(helper(), nullptr);
  Toggle();
  EXPECT_EQ(Labels(), Expected());
}

// Every button, pressed in turn in the battle and in the menu, works without an error line;
// the panel stays usable after each (the test scene, pressed last, leaves the scene).
TEST_F(DebugHelperTest, EveryButtonRunsInTheBattleAndTheMenu) {
  for (const char* scene : {"Holdvane", "Menu"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
    game.StepFrames(2);
    Toggle();
    ConsoleCapture errors;
    // The labels are computed once, before the first press. The open panel also keeps the number
    // it was opened with, so they still match after "DeleteSaves " has changed the equipment.
    for (const std::string& label : Expected()) {
      if (label == "TestScene ") continue;
      Press(label);
      game.StepFrames(1);
      ASSERT_NE(helper(), nullptr) << label;
    }
    Press("TestScene ");
    game.StepSeconds(1.0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestScene");
    // After "DeleteSaves " the equipment is gone as in a new process: the next save ("AddGold ")
    // equips the starting pistol and says so. Nothing else may go wrong.
    const std::string emergency = "_equipment == null";
    int others = 0;
    for (const auto& line : errors.Lines()) {
      // rfind with position 0 is a prefix test: it matches only a line that begins with the
      // expected message.
      if (line.level != LogLevel::Error || line.text.rfind(emergency, 0) == 0) continue;
      ++others;
      ADD_FAILURE() << line.text;
    }
    EXPECT_EQ(others, 0);
  }
}

// In the product (no --debug) the panel, its toggle and its keys are inactive.
class DebugHelperProductTest : public DebugHelperTest {
 protected:
  DebugHelperProductTest() : DebugHelperTest(false) {}
};

TEST_F(DebugHelperProductTest, ThePanelIsInactiveWithoutDebug) {
  BuildBattle();
  // Find passes over inactive objects, so the lookup by name fails; the object is reached through
  // the children of its parent "Debug" instead.
  EXPECT_EQ(GameObject::Find("DebugHelper"), nullptr);
  GameObject* menu = GameObject::Find("Debug");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->children().size(), 1u);
  EXPECT_FALSE(menu->children().front()->activeSelf());
  Input::Play(InputScript().KeyTap(Time::realtimeAsDouble + 0.05, KeyCode::KeypadMinus));
  game.StepFrames(5);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
