/*
 * Drives the menu's export and import of progress through its buttons and checks what the save
 * holds afterwards. SetUp stores 700 coins and best stage 5, loads the menu and opens the settings
 * before it looks up the transfer UI. One test puts an export file in the save folder and follows
 * it through the list, the confirmation and the reload. The other exports, alters a copy of that
 * export and expects the import to turn it down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/FileAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/RunBounds.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/ProgressFile.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VersionData.h"
#include "game/ui/AcceptPanel.h"
#include "game/ui/ProgressTransferUI.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/UIMenu.h"
#include "tests/support/HeadlessGame.h"

namespace {

// The real menu, headless, on a data folder of its own; the settings' export and import
// pressed as a player presses them.
class ProgressTransferTest : public ::testing::Test {
 protected:
  // Runs in the constructor's initializer, so the folder exists before the game starts. The path
  // carries the running test's name, which keeps the two tests' files apart. It is emptied first
  // because exports left by an earlier run would appear in the import list and upset the file
  // counts.
  static EngineSetup MakeSetup() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto path = std::filesystem::temp_directory_path() / ("holdvane-transfer-" + std::string(info->name()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    EngineSetup setup = HeadlessGame::TestSetup(21);
    setup.dataFolder = path.string();
    setup.prefsInMemory = false;
    return setup;
  }
  ProgressTransferTest() : game(MakeSetup()) {}

  void SetUp() override {
    SaveSystem::FirstStart();
    Inventory::AddCoins(700);
    SaveSystem::SetMaxStage(5);
    ASSERT_TRUE(SaveSystem::Save());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    game.StepFrames(2);
    UIMenu* menu = World::FindObjectOfType<UIMenu>();
    ASSERT_NE(menu, nullptr);
    menu->SettingsBtn.Get()->Press();
    game.StepFrames(1);
    ui = ProgressTransferUI::Current.Get();
    ASSERT_NE(ui, nullptr);
  }

  static std::string Folder() { return SaveSystem::SAVE_FOLDER(); }
  static std::string SaveText() {
    // EXPECT is used because the function returns a value, and gtest's ASSERT macros need a void
    // one.
    std::string text, error;
    EXPECT_TRUE(FileAccess::ReadText(SaveSystem::FilePath(), text, error)) << error;
    return text;
  }
  // An export from another device: 1234 coins, best stage 12, a rifle.
  static void PutForeignExport(const std::string& name) {
    SaveObject save;
    save.Persistent_weapons = std::make_shared<ItemList>();
    save.Persistent_weapons->push_back(ItemFabrica::Create<WeaponItem>(ItemType::Rifle, ItemQuality::rare, 1));
    save.PersistentGoldAmount = 1234;
    save.MaxStage = 12;
    save.IsNotFirstEntry = true;
    save.Version = VersionData::Current().Version;
    std::string text, error;
    // The rules come from ProgressTransferUI, as in the tests' ReadFile calls, so writing and
    // reading go by the same ones.
    ASSERT_TRUE(ProgressFile::Write(SaveJson::Write(save), std::nullopt, ProgressTransferUI::Rules(), text).Ok());
    ASSERT_TRUE(FileAccess::WriteTextAtomic(FileAccess::Join(Folder(), name), text, error)) << error;
  }
  // An unset layer counts as hidden, so callers need no null check of their own.
  bool Shown(const Ref<GameObject>& layer) const { return layer.Get() != nullptr && layer->activeInHierarchy(); }

  HeadlessGame game;
  // Belongs to the menu scene that SetUp loads. The import test leaves that scene once confirmed
  // and reads neither this nor the panel afterwards.
  ProgressTransferUI* ui = nullptr;
};

TEST_F(ProgressTransferTest, ImportShowsWhatTheFileHoldsAndReplacesOnlyOnceConfirmed) {
  PutForeignExport(ProgressFile::FileName(1700000000));
  ui->ImportButton->Press();
  game.StepFrames(1);
  ASSERT_TRUE(Shown(ui->List));
  ASSERT_TRUE(ui->ListButtons[0]->gameObject()->activeSelf());
  EXPECT_FALSE(ui->ListButtons[1]->gameObject()->activeSelf()) << "one file, one button";
  ui->ListButtons[0]->Press();
  game.StepFrames(1);
  AcceptPanel* confirm = ui->Confirm.Get();
  ASSERT_TRUE(confirm->gameObject()->activeInHierarchy());
  const std::string question = confirm->Label->text();
  EXPECT_NE(question.find("1234"), std::string::npos) << question;
  EXPECT_NE(question.find("12"), std::string::npos) << question;
  EXPECT_FALSE(confirm->Yeas->interactable()) << "replacing waits for the countdown";
  EXPECT_EQ(Inventory::GetAllCoins(), 700) << "nothing changes before the answer";

  // The button was still locked above, so the countdown has to run out before the press can count.
  game.StepSeconds(5.2);
  confirm->Yeas->Press();
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Load");
  // Load is a stop on the way: the imported values are compared only once the menu is active
  // again.
  game.StepSeconds(8.0);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_EQ(Inventory::GetAllCoins(), 1234);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 12);
  ASSERT_NE(Inventory::GetEquipment(), nullptr);
  ASSERT_NE(Inventory::GetEquipment()->Weapon, nullptr);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon->IType, ItemType::Rifle);
  // The progress replaced went aside as an export of its own.
  bool kept = false;
  for (const std::string& name : ProgressFile::List(Folder(), 10)) {
    ProgressFile::Contents contents;
    if (name.find(ProgressFile::kBeforeImport) == std::string::npos) continue;
    ASSERT_TRUE(ProgressFile::ReadFile(FileAccess::Join(Folder(), name), ProgressTransferUI::Rules(), contents).Ok());
    // Becomes true only for a marked file that holds the old 700 coins and stage 5, not the
    // imported 1234 and 12.
    kept = contents.Coins() == 700 && contents.BestStage() == 5;
  }
  EXPECT_TRUE(kept);
}

TEST_F(ProgressTransferTest, ExportSaysWhereAndARefusedFileChangesNothing) {
  ui->ExportButton->Press();
  game.StepFrames(1);
  ASSERT_TRUE(Shown(ui->Notice));
  // The notice's detail is the file's full path, since ReadFile opens it as it stands.
  const std::string path = ui->NoticeDetail->text();
  ProgressFile::Contents exported;
  ASSERT_TRUE(ProgressFile::ReadFile(path, ProgressTransferUI::Rules(), exported).Ok()) << path;
  EXPECT_EQ(exported.Coins(), 700);
  EXPECT_EQ(exported.BestStage(), 5);
  ui->NoticeOk->Press();
  game.StepFrames(1);
  EXPECT_FALSE(Shown(ui->Notice));

  // The same file with its coins raised by hand, listed first (newest; a date the browser
  // build's 32-bit time can name).
  std::string text, error;
  ASSERT_TRUE(FileAccess::ReadText(path, text, error)) << error;
  // In the file a backslash stands before the quote, hence the doubled escapes here. Only the
  // number after it is changed; the rest of the export stays as it was written.
  const std::string coins = "PersistentGoldAmount\\\":700";
  ASSERT_NE(text.find(coins), std::string::npos);
  text.replace(text.find(coins), coins.size(), "PersistentGoldAmount\\\":99999");
  ASSERT_TRUE(FileAccess::WriteTextAtomic(FileAccess::Join(Folder(), ProgressFile::FileName(2000000000)), text, error));
  // Read after the export and the edit, so the comparison below covers the import alone.
  const std::string before = SaveText();
  ui->ImportButton->Press();
  game.StepFrames(1);
  ui->ListButtons[0]->Press();
  game.StepFrames(1);
  EXPECT_TRUE(Shown(ui->Notice));
  EXPECT_FALSE(ui->Confirm->gameObject()->activeInHierarchy()) << "a refused file is not offered";
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(Inventory::GetAllCoins(), 700);
  // The two are the test's export and its edited copy; a file set aside would make three.
  EXPECT_EQ(ProgressFile::List(Folder(), 10).size(), 2u) << "nothing was kept aside: nothing was replaced";
}

}  // namespace
