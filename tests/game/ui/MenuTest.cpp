/*
 * Drives the menu through its own buttons, sliders and dialogs in a headless game and checks what
 * follows: the active scene, the texts, the mixer level, the stored preferences and the ads on
 * show. A test usually calls Returning to create the save of an earlier start, then Open to load
 * the menu, then presses something and steps frames or seconds before it reads the result. Game
 * state sits largely in statics such as Inventory, SaveSystem, Prefs and SoundManager, so
 * preparation that the menu reads while opening has to come before Open. Restart plays the part of
 * closing the program and starting it again on the same data folder, which is how the tests tell
 * stored state from state held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/loc/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTheme.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/LanguageChoice.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/SoundAssets.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/items/AmmoItem.h"
#include "game/items/DropUnlocks.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/TempSaveObject.h"
#include "game/ui/AcceptPanel.h"
#include "game/ui/MenuPages.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/SoundSlider.h"
#include "game/ui/UI.h"
#include "game/ui/UIMenu.h"
#include "tests/support/HeadlessGame.h"

namespace {
// The real menu scene, headless, on a data folder of its own with the preferences on disk.
class MenuTest : public ::testing::Test {
 protected:
  // Runs in the constructor's initialiser list, where gtest already knows the current test, so its
  // name can go into the folder's path. Two tests of this fixture therefore never share a folder.
  // The preferences go to disk because several tests restart the game and expect to find them
  // again.
  static EngineSetup MenuSetup() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto path = std::filesystem::temp_directory_path() / ("holdvane-menu-" + std::string(info->name()));
    // Files left by an earlier run of the same test would make a fresh install look like a
    // returning player. Removing a path that does not exist is no error, so the first run passes
    // here too.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    EngineSetup setup = HeadlessGame::TestSetup(21);
    setup.dataFolder = path.string();
    setup.prefsInMemory = false;
    return setup;
  }

  MenuTest() : game(MenuSetup()) {}

  // A player who has started the game before: the save file exists.
  void Returning() { SaveSystem::FirstStart(); }
  // Loads the menu and gives it two frames before anything is read from it. It returns void
  // because gtest's ASSERT macros leave the function with a plain return; the same holds for
  // OpenSettings.
  void Open() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    game.StepFrames(2);
    ASSERT_NE(menu(), nullptr);
  }

  // Looked up anew on each call instead of being kept in the fixture, since a scene change or
  // Restart replaces the object. settings() and dialog() go through this pointer without a null
  // check, so call them only while the menu is loaded.
  UIMenu* menu() const { return World::FindObjectOfType<UIMenu>(); }
  SettingsUI* settings() const { return menu()->SettimgsUI.Get(); }
  AcceptPanel* dialog() const { return settings()->AcceptPanel.Get(); }
  // Returns the first button with that name below root, or anywhere if root is null, and null if
  // there is none. The root matters for common names such as "Accept", which another panel could
  // use as well.
  static Button* Named(GameObject* root, const std::string& name) {
    for (Button* b : World::FindObjectsOfType<Button>()) {
      if (b->gameObject()->name() == name && (root == nullptr || b->transform()->IsChildOf(root->transform()))) {
        return b;
      }
    }
    return nullptr;
  }
  // The settings button is a toggle, so the panel must be closed when this is called; on an open
  // panel the press would close it and the check would fail.
  void OpenSettings() {
    menu()->SettingsBtn.Get()->Press();
    game.StepFrames(1);
    ASSERT_TRUE(settings()->gameObject()->activeSelf());
  }
  SoundSlider* sound() const { return World::FindObjectOfType<SoundSlider>(); }
  // Starts from 1.0, which no volume between 0 and 1 gives, as those end at 0 dB or below. A
  // failed read is reported by the check and cannot pass for a real level.
  static float MixerDb() {
    float db = 1.0f;
    EXPECT_TRUE(SoundAssets::I()->Mixer->GetFloat("Volume", db));
    return db;
  }

  HeadlessGame game;
};

// Differs from the next test in the DontDestroy object created before the load. Both start on an
// empty folder without Returning, so that object decides whether the menu moves on to the battle
// or stays.
TEST_F(MenuTest, FirstStartGoesStraightIntoBattleUnlessTheMenuWasAskedForByName) {
  // Reached through the program's start the kept host already exists.
  GameObject::Create("DontDestroy")->AddComponent<DontDestroy>();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
}

TEST_F(MenuTest, AMenuOpenedByNameOnAFreshFolderStaysWithTheStartingWeapon) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  ASSERT_TRUE(Inventory::_equipment && Inventory::_equipment->Weapon);
  // FirstStart also performs the first-start setup, which is what Returning uses it for. It is
  // asked last, when a false answer can only mean that opening the menu had already done that
  // setup.
  EXPECT_FALSE(SaveSystem::FirstStart()) << "the fresh install was set up";
}

TEST_F(MenuTest, CoinsFollowTheInventoryAndTheFigureHoldsTheEquippedWeaponWithoutFiring) {
  Returning();
  Open();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  // Added while the menu is open, so the label has to follow the inventory and not just show the
  // amount at load. The exact "345" also shows that the starting inventory holds no coins.
  Inventory::AddCoins(345);
  game.StepFrames(1);
  EXPECT_EQ(menu()->goldText.Get()->text(), "345");
  Player* figure = Player::I();
  ASSERT_NE(figure, nullptr);
  GameObject* hand = figure->weaponPos.Get();
  // Exactly one child: a second weapon left in the hand would be as wrong as an empty one.
  ASSERT_EQ(hand->transform()->childCount(), 1);
  RangeWeapon* weapon = hand->transform()->GetChild(0)->gameObject()->GetComponent<RangeWeapon>();
  ASSERT_NE(weapon, nullptr);
  // Compares the item itself, not its kind: the weapon in the hand must refer to the very item the
  // inventory has equipped.
  EXPECT_EQ(weapon->Item, Inventory::GetEquipment()->Weapon);
  // The battle's aim and firing never run here (the showcase's shooter turns the arm at its
  // dummies): no battle round is spent.
  const int rounds = PlayerStats::CurrentBulletCount;
  game.StepSeconds(3.0);
  EXPECT_EQ(figure->GetComponent<PlayerAIM>(), nullptr);
  EXPECT_EQ(PlayerStats::CurrentBulletCount, rounds);
  EXPECT_NE(AdManager::I()->banner, nullptr);  // the banner shows while the menu is open
  menu()->Start.Get()->Press();
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
  EXPECT_EQ(AdManager::I()->banner, nullptr);
}

// Each row opens the menu with or without a stored run, may answer the prompt, and then checks the
// scene and the stored key. "Accept" goes to the battle and leaves the snapshot in place, while
// "Cencel" stays in the menu and deletes it.
TEST_F(MenuTest, ResumePromptShowsOnlyWithARunSnapshot) {
  struct Case {
    bool snapshot;
    const char* press;  // the prompt's answer, or null
    const char* scene;  // where the player is afterwards
    bool snapshotAfter;
  } cases[] = {{false, nullptr, "Menu", false},
               {true, nullptr, "Menu", true},
               {true, "Accept", "Holdvane", true},
               {true, "Cencel", "Menu", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.snapshot ? "snapshot " : "none ") + (c.press != nullptr ? c.press : "-"));
    game.Restart();
    Returning();
    // Preferences outlive Restart, so each row clears the key before setting its own state; the
    // second and third rows both end with a snapshot still stored.
    Prefs::DeleteKey(SaveSystem::TempSaveKey);
    if (c.snapshot) Prefs::SetString(SaveSystem::TempSaveKey, "{}");
    Open();
    GameObject* prompt = menu()->resume.Get();
    EXPECT_EQ(prompt->activeSelf(), c.snapshot);
    if (c.press != nullptr) {
      Named(prompt, c.press)->Press();
      game.StepFrames(2);
      // After "Accept" the menu scene has been left, so the prompt's pointer is read again only
      // where the row stays in the menu. The std::string makes this a comparison of text and not
      // of two char pointers.
      if (c.scene == std::string("Menu")) {
        EXPECT_FALSE(prompt->activeSelf());
      }
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    EXPECT_EQ(Prefs::HasKey(SaveSystem::TempSaveKey), c.snapshotAfter);
  }
}

// slide() runs from 0 for the map to 1 for the inventory, and the page in view sits at x = 0. The
// steps bound its duration: still under way after 0.15 s, finished by 0.55 s.
TEST_F(MenuTest, PageButtonsSlideBetweenMapAndInventory) {
  Returning();
  Open();
  MenuPages* pages = World::FindObjectOfType<MenuPages>();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->slide(), 0.0f);
  menu()->MapBtn.Get()->Press();  // already there: nothing moves, later presses are not spoilt
  game.StepSeconds(0.5);
  EXPECT_EQ(pages->slide(), 0.0f);
  menu()->InventoryPanelBtn.Get()->Press();
  game.StepSeconds(0.15);
  EXPECT_GT(pages->slide(), 0.0f);
  EXPECT_LT(pages->slide(), 1.0f);
  game.StepSeconds(0.4);
  // Compared exactly: the slide must land on its end value and not merely come close.
  EXPECT_EQ(pages->slide(), 1.0f);
  EXPECT_NEAR(pages->inventoryPage.Get()->anchoredPosition().x, 0.0f, 1e-3f);
  menu()->MapBtn.Get()->Press();
  game.StepSeconds(0.5);
  EXPECT_EQ(pages->slide(), 0.0f);
  EXPECT_NEAR(pages->mapPage.Get()->anchoredPosition().x, 0.0f, 1e-3f);
}

TEST_F(MenuTest, SettingsToggleAndClosingStoresTheVolume) {
  Returning();
  Open();
  EXPECT_FALSE(settings()->gameObject()->activeSelf());
  OpenSettings();
  sound()->Slider.Get()->SetValue(0.4f);
  menu()->SettingsBtn.Get()->Press();
  game.StepFrames(1);
  EXPECT_FALSE(settings()->gameObject()->activeSelf());
  // The fallback of -1 lies outside the slider's range, so a key that was never written cannot be
  // mistaken for a stored volume.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(SoundManager::SaveKey, -1.0f), 0.4f);
}

TEST_F(MenuTest, VolumeSliderShowsThePercentAndSetsTheMixer) {
  Returning();
  Open();
  OpenSettings();
  // The levels follow 20 times the natural logarithm of the volume: 0.5 gives 20 * -0.6931 =
  // -13.8629 dB, where a base-10 logarithm would give about -6.02. The text is the volume times
  // 100 with one decimal, so 0.123 reads "12.3%".
  struct Case {
    float value;
    const char* text;
    float db;
  } cases[] = {{0.5f, "50.0%", -13.8629f},
               {1.0f, "100.0%", 0.0f},
               {0.123f, "12.3%", -41.9114f},
               {0.0f, "0.0%", AudioMixer::kSilenceDb}};  // not minus infinity
  for (const Case& c : cases) {
    sound()->Slider.Get()->SetValue(c.value);
    EXPECT_FLOAT_EQ(SoundManager::Volume, c.value);
    EXPECT_EQ(sound()->Volume.Get()->text(), c.text);
    EXPECT_NEAR(MixerDb(), c.db, 1e-3f) << c.value;
  }
  EXPECT_EQ(SoundAssets::VolumeToDecibels(0.0f), AudioMixer::kSilenceDb);
  // By the table's formula 1e-9 would come to about -414 dB. It must give the silence level
  // instead, so the floor holds for tiny volumes as well as for exact zero.
  EXPECT_EQ(SoundAssets::VolumeToDecibels(1e-9f), AudioMixer::kSilenceDb);
}

TEST_F(MenuTest, VolumeIsKeptAfterARestart) {
  // Zero is tried because a stored 0 must not be taken for a missing value. It comes second, when
  // 0.3 is already on disk, so a volume that was not written again would show up as 0.3.
  for (const float volume : {0.3f, 0.0f}) {
    game.Restart();
    Returning();
    Open();
    OpenSettings();
    sound()->Slider.Get()->SetValue(volume);
    menu()->SettingsBtn.Get()->Press();
    game.StepFrames(1);
    // No Returning after this restart: the save and the preferences from the first half are what
    // the second half has to find.
    game.Restart();
    Open();
    EXPECT_FLOAT_EQ(SoundManager::Volume, volume);
    EXPECT_NEAR(MixerDb(), SoundAssets::VolumeToDecibels(volume), 1e-3f);
    OpenSettings();
    EXPECT_FLOAT_EQ(sound()->Slider.Get()->value(), volume);
    EXPECT_EQ(sound()->Volume.Get()->text(), SoundSlider::Percent(volume));
  }
}

// Opens the dialog twice, answering "no" the first time and accepting the second. The second
// opening must be locked again with a full countdown, although nearly four seconds had run off
// during the first.
TEST_F(MenuTest, DeleteConfirmationCountsDownBeforeItCanBeAccepted) {
  Returning();
  Open();
  OpenSettings();
  int deleted = 0;
  // Replaces the real deletion with a counter, so the menu stays loaded after the accept and a
  // press on the locked button can be seen to do nothing.
  settings()->DeleteAction = [&deleted] { ++deleted; };
  for (int opening = 0; opening < 2; ++opening) {
    settings()->button.Get()->Press();
    game.StepFrames(1);
    AcceptPanel* panel = dialog();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Label.Get()->text().empty());
    EXPECT_FALSE(panel->Yeas.Get()->interactable());
    EXPECT_TRUE(panel->AcceptTimer.Get()->gameObject()->activeSelf());
    // Just short of four of the five seconds, so the count is still above zero and the button
    // still locked. The further 1.2 s below bring the total to 5.1 s, past the end.
    game.StepSeconds(3.9);
    EXPECT_GE(panel->time, 1);
    EXPECT_EQ(panel->AcceptTimer.Get()->text(), std::to_string(panel->time));
    panel->Yeas.Get()->Press();  // locked: nothing happens
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    if (opening == 0) {
      panel->No.Get()->Press();  // "no" works at any time
      EXPECT_FALSE(panel->gameObject()->activeSelf());
      continue;
    }
    game.StepSeconds(1.2);
    EXPECT_EQ(panel->time, 0);
    EXPECT_TRUE(panel->Yeas.Get()->interactable());
    EXPECT_FALSE(panel->AcceptTimer.Get()->gameObject()->activeSelf());
    panel->Yeas.Get()->Press();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
  }
}

// Opened long after the menu came up, and opened again, the dialog counts 5, 4, 3, 2, 1 from
// its opening, each number for a second ("5" never for a single frame).
TEST_F(MenuTest, TheDeleteCountdownCountsFromWhenTheDialogOpens) {
  Returning();
  Open();
  OpenSettings();
  // Waits that are not whole seconds put the opening between two ticks of a clock running since
  // the menu loaded. A countdown tied to such a clock would change its first number too early, and
  // the times checked below would catch it.
  for (const double waitBefore : {7.3, 2.5}) {
    SCOPED_TRACE("opened after " + std::to_string(waitBefore) + " s");
    game.StepSeconds(waitBefore);
    settings()->button.Get()->Press();
    AcceptPanel* panel = dialog();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    const double opened = UpdateTimerTime::TimeSinceStartup;
    std::vector<std::pair<std::string, double>> shown;  // each number and when it first showed
    // Steps one frame at a time and records a text only when it differs from the last, so a number
    // that flashed up for a single frame would still get an entry. A hidden timer counts as an
    // empty text, which marks the end of the count.
    while (UpdateTimerTime::TimeSinceStartup - opened < 5.5) {
      game.StepFrames(1);
      const std::string text =
          panel->AcceptTimer.Get()->gameObject()->activeSelf() ? panel->AcceptTimer.Get()->text() : "";
      if (shown.empty() || shown.back().first != text)
        shown.emplace_back(text, UpdateTimerTime::TimeSinceStartup - opened);
    }
    // Five numbers and the hidden timer make six entries, with entry i expected i seconds after
    // opening: "4" at about 1 s, "1" at about 4 s, hidden at about 5 s. The tolerance of 0.05 s
    // leaves room for the length of a frame.
    ASSERT_EQ(shown.size(), 6u);
    const std::vector<std::string> numbers = {"5", "4", "3", "2", "1", ""};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].first, numbers[i]);
      if (i > 0) {
        EXPECT_NEAR(shown[i].second, static_cast<double>(i), 0.05) << "\"" << numbers[i] << "\"";
      }
    }
    EXPECT_TRUE(panel->Yeas.Get()->interactable());
    // Closes the dialog so that the next pass really opens it again.
    panel->No.Get()->Press();
  }
}

TEST_F(MenuTest, ClosingTheSettingsHidesTheDialog) {
  Returning();
  Open();
  OpenSettings();
  settings()->button.Get()->Press();
  game.StepFrames(1);
  ASSERT_TRUE(dialog()->gameObject()->activeSelf());
  // Show works as a toggle: called on the open panel it closes it, without going through the
  // menu's button.
  settings()->Show();
  game.StepFrames(1);
  EXPECT_FALSE(dialog()->gameObject()->activeSelf());
  // The dialog must also stay hidden on reopening, so closing has to switch off the dialog itself
  // and not just the panel above it.
  OpenSettings();
  EXPECT_FALSE(dialog()->gameObject()->activeSelf());
}
// Uses the real delete action, from the confirmed dialog through the "Load" scene to the battle.
// Coins, best stage and the two statics are first moved away from their starting values, so each
// check at the end can tell a reset from a value that was never changed.
TEST_F(MenuTest, ConfirmedDeletionStartsOverAsAFreshInstall) {
  Returning();
  Inventory::AddCoins(700);
  SaveSystem::SetMaxStage(9);
  SaveSystem::Save();
  // What this process learnt of the player: auto-aim on, the first shot fired.
  HoldvaneGameManager::AutoShooting = true;
  UI::HintLearned = true;
  Open();
  OpenSettings();
  settings()->button.Get()->Press();
  // Longer than the five-second countdown; before that the accept button ignores the press.
  game.StepSeconds(5.2);
  dialog()->Yeas.Get()->Press();
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Load");
  game.StepSeconds(8.0);
  // The restart found no earlier start: the starting inventory and straight into battle.
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
  EXPECT_EQ(Inventory::GetAllCoins(), 0);
  EXPECT_EQ(SaveSystem::GetMaxStage(), 0);
  ASSERT_NE(Inventory::GetEquipment(), nullptr);
  EXPECT_NE(Inventory::GetEquipment()->Weapon, nullptr);
  // The fresh start is fresh: auto-aim is off and the first-run hint shows.
  EXPECT_FALSE(HoldvaneGameManager::AutoShooting);
  const auto* hud = dynamic_cast<UI*>(BattleRefs::HoldvaneGM->uI.Get());
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->AutoAim->isOn());
  EXPECT_TRUE(hud->Hint->activeSelf());
}
TEST_F(MenuTest, EquippingAnotherWeaponPutsItInTheFiguresHand) {
  Returning();
  Open();
  // Gives the item of the weapon in the figure's hand, or null unless the hand has exactly one
  // child and that child is a RangeWeapon. An old weapon left beside the new one therefore shows
  // up as null. The empty results are spelled out as shared_ptr because all returns of a lambda
  // must deduce the same type.
  auto held = [] {
    GameObject* hand = Player::I()->weaponPos.Get();
    if (hand == nullptr || hand->transform()->childCount() != 1) return std::shared_ptr<WeaponItem>();
    const RangeWeapon* weapon = hand->transform()->GetChild(0)->gameObject()->GetComponent<RangeWeapon>();
    return weapon != nullptr ? weapon->Item : std::shared_ptr<WeaponItem>();
  };
  const auto pistol = held();
  ASSERT_NE(pistol, nullptr);
  auto rifle = ItemFabrica::Create<WeaponItem>(ItemType::Rifle, ItemQuality::rare, 1);
  Inventory::AddItem(rifle);
  Inventory::EquipItem(rifle);
  game.StepFrames(2);
  EXPECT_EQ(held(), rifle);
  // Ammunition is no weapon: the hand keeps what it holds.
  auto rounds = ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  Inventory::AddItem(rounds);
  Inventory::EquipItem(rounds);
  game.StepFrames(2);
  EXPECT_EQ(held(), rifle);
}
TEST_F(MenuTest, AboutHalfTheOpeningsShowAnInterstitial) {
  int shown = 0;
  constexpr int kOpenings = 24;
  for (int i = 0; i < kOpenings; ++i) {
    game.Restart();
    // Seeded after each restart, so an opening's outcome hangs on its own number and not on how
    // many random draws came before. The count is then the same on every run.
    Random::Seed(100 + i);
    Returning();
    // Created inside the loop, so a message logged by one opening is not counted again for the
    // next.
    ConsoleCapture capture;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    game.StepSeconds(AdManager::kShowWaitSeconds + 0.5);  // the show waits for a load
    if (capture.Contains(LogLevel::Info, "HandleInterstitialShown")) ++shown;
  }
  // With 24 openings the accepted range is 6 to 18, wide enough for a choice of about one in two
  // with these fixed seeds.
  EXPECT_GE(shown, kOpenings / 4);
  EXPECT_LE(shown, kOpenings * 3 / 4);
}
TEST_F(MenuTest, LeavingTheMenuBringsNoSecondInterstitialWithinSecondsOfTheFirst) {
  // The menu asks for an interstitial on about half its openings; the battle that follows a
  // resumed run asks on about half its starts. Interstitials are paced by their loads (about
  // a minute after the last one closed), and a request still waiting when the menu closes is
  // dropped: it never opens over the battle.
  struct Case {
    const char* name;
    bool resume;           // a run snapshot: the prompt's Continue leaves the menu
    double leaveSeconds;   // seconds after the menu opened (or its interstitial closed)
    bool waitForTheMenus;  // the menu's interstitial comes up and is closed first
  };
  const Case cases[] = {
      {"Start while the menu's request waits for its load", false, 0.3, false},
      {"Continue while the menu's request waits for its load", true, 0.3, false},
      {"Continue seconds after the menu's interstitial", true, 3.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    // Whether an opening asks for an interstitial is random, so each case is tried with eight
    // seeds, and asked counts those that did ask.
    for (int seed = 0; seed < 8; ++seed) {
      game.Restart();
      Random::Seed(300 + seed);
      Returning();
      SaveSystem::SetMaxStage(3);
      // A static outlives the game object, so it is set here and not left to whatever ran before.
      HoldvaneGameManager::AutoShooting = false;
      Prefs::DeleteKey(SaveSystem::TempSaveKey);
      if (c.resume) {
        TempSaveObject record;
        record.Temp_stage = 3;
        record.Temp_BarrikadeHP = 30;
        record.Temp_BarrikadeMaxHP = 30;
        record.FirstDeath = true;
        Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(record));
      }
      ConsoleCapture capture;
      ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
      LocalAdProvider* ads = Ads::Local();
      ASSERT_NE(ads, nullptr);
      int shown = 0;
      if (c.waitForTheMenus) {
        game.StepSeconds(AdManager::kShowWaitSeconds);
        // Skips the seed without counting it in asked, since with no interstitial there is nothing
        // for a second one to follow.
        if (ads->Showing() == nullptr) continue;  // this opening asked for none
        ads->Close();
        shown = 1;
      }
      game.StepSeconds(c.leaveSeconds);
      // Nothing may be showing at the moment of leaving; otherwise an ad found during the battle
      // could be one that came up over the menu.
      ASSERT_EQ(ads->Showing(), nullptr);
      Button* leave = c.resume ? Named(menu()->resume.Get(), "Accept") : menu()->Start.Get();
      ASSERT_NE(leave, nullptr);
      leave->Press();
      game.StepFrames(2);
      ASSERT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
      // 600 frames, which is 20 seconds at the 30 frames per second used in the message. Checking
      // each frame also catches an ad that would be gone before the end, and the break reports it
      // once instead of for each frame it stays up.
      for (int frame = 0; frame < 20 * 30; ++frame) {
        game.StepFrames(1);
        EXPECT_EQ(ads->Showing(), nullptr) << "an interstitial opened " << frame / 30.0 << " s into the battle";
        if (ads->Showing() != nullptr) break;
      }
      // There are two signs that the menu asked: its interstitial was shown and closed, or the
      // request was still waiting and its dropping was logged. The bound on asked below keeps a
      // case from passing merely because no opening requested an ad.
      if (shown == 1 || capture.Contains(LogLevel::Info, "Interstitial request dropped")) ++asked;
    }
    EXPECT_GE(asked, 2) << "the menu asked on too few openings for the case to say anything";
  }
}
}  // namespace

namespace {
TEST_F(MenuTest, TheLanguageChoiceIsKeptAfterARestartAndABadStoredOneFallsBackToTheDevices) {
  // The null device speaks English: until a pick the game does too.
  Returning();
  Open();
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
  EXPECT_FALSE(LanguageChoice::Picked());
  OpenSettings();
  ASSERT_EQ(settings()->LanguageButtons.size(), 2u);
  settings()->LanguageButtons[1]->Press();
  game.StepFrames(1);
  EXPECT_EQ(Localization::SelectedLocale().code, "ru");
  // The picked language's button takes the primary colour and the other one the plain colour, so
  // the panel has to recolour both after a press.
  EXPECT_EQ(settings()->LanguageButtons[1]->GetComponent<Image>()->color(), UiTheme::Current().buttonPrimary);
  EXPECT_EQ(settings()->LanguageButtons[0]->GetComponent<Image>()->color(), UiTheme::Current().button);
  // The open panel speaks the new language at once.
  for (Text* t : settings()->gameObject()->GetComponentsInChildren<Text>()) {
    if (t->gameObject()->name() == "LanguageName") {
      EXPECT_EQ(t->text(), "Язык");
    }
  }

  game.Restart();
  Open();
  EXPECT_EQ(Localization::SelectedLocale().code, "ru");
  EXPECT_EQ(LocalisationExt::GetLocalizedString("SettingsLanguage", "UI"), "Язык");

  // Each row pairs a stored choice, null for none, with the device's language. A valid choice wins
  // over the device. Without one the device's language is used if the game has it, so "de" becomes
  // "en". With "xx" stored on a "ru" device the result is "ru" plus a warning.
  struct Case {
    const char* stored;
    const char* device;
    const char* language;
    bool warned;
  };
  const Case cases[] = {
      {nullptr, "ru", "ru", false}, {nullptr, "de", "en", false}, {"en", "ru", "en", false},
      {"ru", "en", "ru", false},    {"xx", "ru", "ru", true},     {"", "en", "en", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored != nullptr ? c.stored : "none") + " on " + c.device);
    if (c.stored != nullptr) {
      Prefs::SetString(LanguageChoice::PrefKey, c.stored);
    } else {
      Prefs::DeleteKey(LanguageChoice::PrefKey);
    }
    ConsoleCapture console;
    EXPECT_EQ(LanguageChoice::StartLanguage(c.device), c.language);
    EXPECT_EQ(console.Contains(LogLevel::Warning, "stored interface language"), c.warned);
    // A rejected value is also removed from the preferences, so the key remains only where a valid
    // choice was stored.
    EXPECT_EQ(Prefs::HasKey(LanguageChoice::PrefKey), c.stored != nullptr && !c.warned);
  }
  // A damaged value on disk: the next start speaks the device's language and says why.
  Prefs::SetString(LanguageChoice::PrefKey, "klingon");
  // Written out before the restart, so the new start reads the damaged value from disk.
  Prefs::Save();
  // Set up before Restart because the stored language is judged while the game starts, and a later
  // capture would miss the warning.
  ConsoleCapture console;
  game.Restart();
  Open();
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
  EXPECT_TRUE(console.Contains(LogLevel::Warning, "\"klingon\""));
}

TEST_F(MenuTest, DeletingAllProgressKeepsThePickedLanguage) {
  Returning();
  Open();
  LanguageChoice::Pick("ru");
  // Stands for the rest of the store: once this key is gone, the language can only have survived
  // because the deletion spared it.
  Prefs::SetFloat(SoundManager::SaveKey, 0.4f);
  // The dialog and its countdown are skipped and the action is called directly, so it has to be
  // set. No frame is stepped afterwards: the checks see what the call itself did.
  ASSERT_TRUE(settings()->DeleteAction);
  settings()->DeleteAction();
  EXPECT_FALSE(Prefs::HasKey(SoundManager::SaveKey));  // the rest of the store is gone
  EXPECT_EQ(Prefs::GetString(LanguageChoice::PrefKey), "ru");
  EXPECT_EQ(Localization::SelectedLocale().code, "ru");
}
}  // namespace

namespace {
TEST_F(MenuTest, TheMapCardNamesTheNextWeaponKindTheDropsUnlockAndTheBestStageThatDoes) {
  // The rows sit on the edges of the unlock stages. Best stages 0 and 1 both name Pistol, which
  // drops from 2; at 2 it is unlocked and Butcher, from 4, comes next. From 16 on nothing is left
  // to unlock, and 400 shows that a stage far past the last one gives the same text.
  struct Case {
    int best;
    ItemType next;
    const char* text;
  };
  const Case cases[] = {
      {0, ItemType::Pistol, "Next in the drops:\nPistol\nfrom best stage 2"},
      {1, ItemType::Pistol, "Next in the drops:\nPistol\nfrom best stage 2"},
      {2, ItemType::Butcher, "Next in the drops:\nButcher\nfrom best stage 4"},
      {11, ItemType::MK1, "Next in the drops:\nMK1\nfrom best stage 12"},
      {15, ItemType::BrainOut, "Next in the drops:\nBrainOut\nfrom best stage 16"},
      {16, ItemType::None, "Every weapon kind drops now"},
      {400, ItemType::None, "Every weapon kind drops now"},
  };
  Returning();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    EXPECT_EQ(DropUnlocks::NextWeapon(c.best), c.next);
    if (c.next != ItemType::None) {
      // The kind named is the first the drop rule refuses, and its stage is the first it allows.
      EXPECT_FALSE(DropUnlocks::WeaponDrops(c.next, c.best));
      EXPECT_TRUE(DropUnlocks::WeaponDrops(c.next, DropUnlocks::StageFor(c.next)));
      // Together with the line above this pins the threshold: Butcher drops at stage 4 and not at
      // 3.
      EXPECT_FALSE(DropUnlocks::WeaponDrops(c.next, DropUnlocks::StageFor(c.next) - 1));
    }
    EXPECT_EQ(UIMenu::NextGoalText(c.best), c.text);
  }
  // The rows above test the text function alone; here the card in the open menu must show the text
  // for the best stage in the save.
  EXPECT_EQ(menu()->nextGoal->text(), UIMenu::NextGoalText(SaveSystem::GetMaxStage()));
  EXPECT_NE(menu()->nextGoalIcon->art(), nullptr);
}
}  // namespace
