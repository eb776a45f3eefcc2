/*
 * Starts the automatic player on the menu, once without and once with a stored run, and checks
 * that it waits and then reaches the battle at the right stage. The stored run must be written
 * after the game exists and before the menu is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Refs.h"
#include "game/persistence/SaveSystem.h"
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
      // Stage 4 differs from the 1 of a new run, so the stage check shows whether the run was
      // resumed.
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
    // Half the waiting time, so leaving early would be caught.
    game.StepSeconds(AutoPlayer::kMenuSeconds * 0.5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu") << "the menu is looked at first";
    game.StepSeconds(AutoPlayer::kMenuSeconds + 6.0);  // an interstitial may be shown first
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane");
    game.StepFrames(2);
    // An assertion, because the next line reads the stage through this pointer.
    ASSERT_NE(Refs::HoldvaneGM.Get(), nullptr);
    EXPECT_EQ(Refs::HoldvaneGM.Get()->CurrentStage, snapshot ? 4 : 1);
    EXPECT_FALSE(player->Finished());
  }
}
}  // namespace
