#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Time.h"
#include "engine/io/FileAccess.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/LocalisationExt.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/LoadSceneManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VersionData.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

// The program's start through "Load" on a data folder of its own, as a fresh process each
// time (Restart); the menu is a plain stand-in when the real one is not registered.
class LoadingSceneTest : public ::testing::Test {
 public:
  LoadingSceneTest() : folder(FreshFolder()), game(SetupOn(folder)) { RegisterMenu(); }
  ~LoadingSceneTest() override { fs::remove_all(folder); }

  static std::string FreshFolder() {
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const fs::path path = fs::temp_directory_path() / ("holdvane-load-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(path);
    return path.string();
  }
  static EngineSetup SetupOn(const std::string& folder, const std::string& language = "") {
    EngineSetup setup = HeadlessGame::TestSetup(7);
    setup.dataFolder = folder;
    setup.prefsInMemory = false;
    setup.language = language;
    return setup;
  }
  static void RegisterMenu() {
    if (!SceneManager::HasScene("Menu")) SceneManager::RegisterScene("Menu", [] { GameObject::Create("Main Camera"); });
  }
  // The next start of the program: what is on disk carries over, nothing else.
  void NextProcess() {
    Prefs::Save();
    game.Restart();
    RegisterMenu();
  }
  // Opens "Load" and plays until it has handed over to another scene (or a time limit).
  std::string RunStartUp(double limitSeconds = 10.0) {
    EXPECT_TRUE(SceneManager::LoadSceneNow("Load"));
    const double end = Time::realtimeAsDouble + limitSeconds;
    while (SceneManager::ActiveSceneName() == "Load" && Time::realtimeAsDouble < end) game.StepFrames(1);
    return SceneManager::ActiveSceneName();
  }
  std::optional<SaveObject> Saved() {
    std::optional<SaveObject> record;
    std::string error;
    EXPECT_TRUE(SaveSystem::Inspect(SaveSystem::FilePath(), record, error)) << error;
    return record;
  }
  // A save of an earlier start written with the given data version: a pistol (equipped), a
  // rare revolver stack and special rounds, each still marked new; coins, a best stage and
  // a run in progress.
  void WriteEarlierSave(int version) {
    Inventory::StartUp();
    auto revolver = ItemFabrica::CreateItem(ItemType::Revolver, ItemQuality::rare, 3);
    revolver->amountInStack = 2;
    auto rounds = ItemFabrica::CreateItem(ItemType::ExplosiveAmmo, ItemQuality::uncommon, 2);
    Inventory::EquipItem(rounds);
    for (const auto& item : *Inventory::GetItemList()) item->itsNew = true;
    Inventory::AddCoins(750);
    SaveSystem::SetMaxStage(6);
    SaveSystem::IsNotFirstEntry = true;
    SaveSystem::Version = version;
    ASSERT_TRUE(SaveSystem::Save());
    Prefs::SetString(SaveSystem::TempSaveKey, "{\"Temp_stage\":4}");
    NextProcess();
  }

  std::string folder;
  ConsoleCapture console;
  HeadlessGame game;
};

TEST_F(LoadingSceneTest, AFreshInstallWritesTheFirstSaveAndOpensTheBattle) {
  EXPECT_EQ(RunStartUp(), "Holdvane");
  EXPECT_EQ(Application::targetFrameRate, LoadSceneManager::kTargetFrameRate);
  EXPECT_NE(DontDestroy::I(), nullptr);
  const auto saved = Saved();
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->IsNotFirstEntry);
  EXPECT_EQ(saved->Version, VersionData::Current().Version);
  ASSERT_TRUE(saved->Persistent_weapons);
  ASSERT_EQ(saved->Persistent_weapons->size(), 1u);
  EXPECT_EQ(saved->Persistent_weapons->front()->IType, ItemType::Pistol);
  // The caches were warmed in the chosen language before the hand-over.
  EXPECT_FALSE(LocalisationExt::LocalisedStrings.empty());

  // The second start finds the same version: the menu, nothing rebuilt.
  NextProcess();
  EXPECT_EQ(RunStartUp(), "Menu");
  EXPECT_FALSE(console.Contains(LogLevel::Info, "Load regenerate = True"));
}

TEST_F(LoadingSceneTest, TheSameVersionKeepsItemsAndTheRunInProgress) {
  WriteEarlierSave(VersionData::Current().Version);
  EXPECT_EQ(RunStartUp(), "Menu");
  EXPECT_TRUE(Prefs::HasKey(SaveSystem::TempSaveKey));
  EXPECT_EQ(Inventory::GetAllCoins(), 750);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 6);
  ASSERT_EQ(Inventory::GetItemList()->size(), 3u);
  for (const auto& item : *Inventory::GetItemList()) EXPECT_TRUE(item->itsNew) << EnumName(item->IType);
  EXPECT_FALSE(console.Contains(LogLevel::Info, "Load regenerate = True"));
}

TEST_F(LoadingSceneTest, AnOlderVersionRebuildsTheItemsAndAbandonsTheRun) {
  WriteEarlierSave(2);
  // The three items are of different kinds; each is recognised by its kind.
  std::map<ItemType, std::tuple<int, ItemQuality, int, bool, int>> before;
  {
    const auto saved = Saved();
    ASSERT_TRUE(saved && saved->Persistent_weapons);
    for (const auto& item : *saved->Persistent_weapons)
      before[item->IType] = {item->ID, item->IQuality, item->lvl, item->isEquiped, item->amountInStack};
  }
  VersionData::SetCurrent(3);
  EXPECT_EQ(RunStartUp(), "Menu");
  EXPECT_TRUE(console.Contains(LogLevel::Info, "Load regenerate = True"));
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey));
  EXPECT_EQ(SaveSystem::Version, 3);
  const auto saved = Saved();
  ASSERT_TRUE(saved && saved->Persistent_weapons);
  EXPECT_EQ(saved->Version, 3);
  EXPECT_EQ(saved->PersistentGoldAmount, 750);
  ASSERT_EQ(saved->Persistent_weapons->size(), before.size());
  for (const auto& item : *saved->Persistent_weapons) {
    ASSERT_TRUE(before.count(item->IType)) << EnumName(item->IType);
    auto [id, quality, lvl, equipped, stack] = before[item->IType];
    if (id != 0) {
      EXPECT_EQ(item->ID, id);  // an item saved without one got its identity at the load
    }
    EXPECT_NE(item->ID, 0);
    EXPECT_EQ(std::make_tuple(quality, lvl, equipped, stack),
              std::make_tuple(item->IQuality, item->lvl, item->isEquiped, item->amountInStack))
        << EnumName(item->IType);
    EXPECT_FALSE(item->itsNew);  // made anew from the template
  }
  // The equipment is found again among the rebuilt items.
  EXPECT_EQ(Inventory::GetEquipment()->Weapon->IType, ItemType::Pistol);
  ASSERT_NE(Inventory::GetEquipment()->_specAmmo, nullptr);
  EXPECT_EQ(Inventory::GetEquipment()->_specAmmo->IType, ItemType::ExplosiveAmmo);
}

TEST_F(LoadingSceneTest, AnUnreadableSaveIsKeptAsideAndTheStartIsAFreshInstall) {
  const std::string damaged = "{\"$type\":\"SaveSystem+SaveObject, Holdvane\",\"PersistentGoldAmount\":";
  std::string error;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(SaveSystem::FilePath(), damaged, error)) << error;
  EXPECT_EQ(RunStartUp(), "Holdvane");
  int kept = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename().string().rfind("saveFile.json.corrupt-", 0) != 0) continue;
    ++kept;
    std::string text;
    ASSERT_TRUE(FileAccess::ReadText(e.path().string(), text, error)) << error;
    EXPECT_EQ(text, damaged);
  }
  EXPECT_EQ(kept, 1);
  const auto saved = Saved();
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->IsNotFirstEntry);
}

// Deleting all progress and restarting through "Load" runs the fresh-install set-up: the
// battle opens with the starting pistol, and the file holds nothing of before.
TEST_F(LoadingSceneTest, TheRestartAfterDeletingProgressIsAFreshInstall) {
  WriteEarlierSave(VersionData::Current().Version);
  ASSERT_EQ(RunStartUp(), "Menu");
  SaveSystem::DeleteAllProgress();
  EXPECT_EQ(RunStartUp(), "Holdvane");
  const auto saved = Saved();
  ASSERT_TRUE(saved && saved->Persistent_weapons);
  EXPECT_EQ(saved->PersistentGoldAmount, 0);
  EXPECT_EQ(saved->MaxStage, 0);
  EXPECT_EQ(saved->Version, VersionData::Current().Version);
  ASSERT_EQ(saved->Persistent_weapons->size(), 1u);
  EXPECT_EQ(saved->Persistent_weapons->front()->IType, ItemType::Pistol);
  EXPECT_EQ(saved->EquippedWeaponID, saved->Persistent_weapons->front()->ID);
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey));
  ASSERT_NE(Inventory::GetEquipment()->Weapon, nullptr);
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, Inventory::GetItemList()->front());
}

// A start on a fresh folder with the device set to a language, in a game of its own.
class LanguageStart {
 public:
  explicit LanguageStart(const std::string& language, const std::string& folder)
      : game_(LoadingSceneTest::SetupOn(folder, language)) {
    LoadingSceneTest::RegisterMenu();
    EXPECT_TRUE(SceneManager::LoadSceneNow("Load"));
  }
  HeadlessGame& game() { return game_; }

 private:
  HeadlessGame game_;
};

TEST(LoadingSceneLanguageTest, TheDeviceLanguagePicksTheLocaleAndTheLoadingWord) {
  struct Case {
    const char* device;
    const char* word;
    const char* locale;
  };
  ConsoleCapture console;
  const std::string folder =
      (fs::temp_directory_path() / ("holdvane-load-lang-" + std::to_string(::getpid()))).string();
  for (const Case& c : {Case{"en", "Loading", "en"}, Case{"ru", "Загрузка", "ru"}, Case{"de", "", "en"}}) {
    SCOPED_TRACE(c.device);
    fs::remove_all(folder);
    LanguageStart start(c.device, folder);
    start.game().StepFrames(2);
    GameObject* loading = GameObject::Find("LoadingText");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetComponent<Text>()->text(), c.word);
    const auto* manager = GameObject::Find("LoadSceneManager")->GetComponent<LoadSceneManager>();
    ASSERT_TRUE(manager->Text);
    EXPECT_FALSE(manager->Text->gameObject()->activeSelf());
    EXPECT_EQ(Localization::SelectedLocale().code, c.locale);
    // The frame cap comes after the language is set and before the preload warms the cache.
    EXPECT_EQ(Application::targetFrameRate, -1);
    for (int i = 0; i < 90 && Application::targetFrameRate == -1; ++i) start.game().StepFrames(1);
    EXPECT_EQ(Application::targetFrameRate, LoadSceneManager::kTargetFrameRate);
    EXPECT_LE(LocalisationExt::LocalisedStrings.size(), 1u);
  }
  fs::remove_all(folder);
}

LocOperation<Locale> NeverSettles() { return LocOperation<Locale>(); }

TEST_F(LoadingSceneTest, ALocalisationServiceThatNeverSettlesIsLeftAfterFiveSeconds) {
  Device::SetLanguage("ru");
  LoadSceneManager::InitializeOperation = &NeverSettles;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Load"));
  game.StepSeconds(LoadSceneManager::kLocalisationWaitSeconds - 0.5);
  EXPECT_EQ(Application::targetFrameRate, -1);  // still waiting
  EXPECT_EQ(console.Count(LogLevel::Warning), 0);
  const double end = Time::realtimeAsDouble + 10.0;
  while (SceneManager::ActiveSceneName() == "Load" && Time::realtimeAsDouble < end) game.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
  int warnings = 0;
  for (const auto& line : console.Lines()) {
    if (line.level == LogLevel::Warning && line.text.find("localisation service") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
}

}  // namespace
