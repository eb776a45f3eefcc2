/*
 * Runs the automatic player through the real battle scene and checks the text lines it leaves
 * behind. AutoPlayer::Begin comes first and Build then loads the battle, so the run is already set
 * up when the scene starts. The tests step the game clock until Finished reports the end, then
 * compare the collected lines with the battle's state. One run ends at its stage limit, the other
 * at the player's second death.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdProvider.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/battle/PlayerStats.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class AutoPlayerTest : public BattleFixture {
 protected:
  int Count(UIEvents panel) const {
    // Counts over the fixture's whole recording, which also keeps the panels of scenes loaded
    // earlier in the test.
    return static_cast<int>(
        std::count_if(panels.begin(), panels.end(), [panel](const auto& p) { return p.first == panel; }));
  }
};

TEST_F(AutoPlayerTest, AStageGivesItsLineWhenTheNextBeginsAndTheStageLimitEndsTheRun) {
  AutoPlayer* autoPlayer = AutoPlayer::Begin(11, 2, nullptr);
  EXPECT_TRUE(HoldvaneGameManager::AutoShooting);
  Build();
  ASSERT_TRUE(KillUntilComplete(30.0));
  // No button is pressed here: the automatic player has to go on to stage 2 by itself within 5 s.
  ASSERT_TRUE(StepUntil([&] { return autoPlayer->Finished(); }, 5.0));
  ASSERT_EQ(autoPlayer->lines.size(), 2u);
  const std::string& stage = autoPlayer->lines[0];
  EXPECT_EQ(
      stage.rfind(
          "stage 1 wall " + std::to_string(wall()->GetHp()) + "/" + std::to_string(wall()->GetMaxHP()) + " gold ", 0),
      0u)
      << stage;
  ASSERT_EQ(PlayerStats::GetPerks().size(), 1u) << "stage 1's level-up took a perk";
  EXPECT_NE(stage.find(" perks " + EnumName(PlayerStats::GetPerks()[0].perkTipe)), std::string::npos) << stage;
  const std::string& summary = autoPlayer->lines[1];
  // The comma closing the prefix matters: it lets 5 kills pass but not 50. Five is the whole wave
  // of stage 1.
  EXPECT_EQ(summary.rfind("{\"seed\":11,\"stage_reached\":2,\"stages_completed\":1,\"kills\":5,", 0), 0u) << summary;
  EXPECT_TRUE(Application::quitRequested);
}

TEST_F(AutoPlayerTest, TheFirstReviveIsWatchedTheResultIsClosedAndTheSummaryFollows) {
  // Closing the result leads to the scene "Menu", so one has to be registered before the run.
  if (!SceneManager::HasScene("Menu")) SceneManager::RegisterScene("Menu", [] { GameObject::Create("Menu stand-in"); });
  AutoPlayer* autoPlayer = AutoPlayer::Begin(11, 0, nullptr);
  Build();
  LocalAdProvider* ads = Ads::Local();
  ASSERT_NE(ads, nullptr);
  ads->Settings().rewardedSeconds = 2.0;
  game.StepFrames(1);
  Player::Kill(true);
  // The offer opens 2 s after the death; a second later its advertisement button is pressed.
  ASSERT_TRUE(StepUntil([&] { return ads->Showing() != nullptr; }, 4.0));
  EXPECT_EQ(Count(UIEvents::Awake), 1);
  EXPECT_NEAR(Now() - panels.back().second, AutoPlayer::kAnswerSeconds, 0.1);
  ASSERT_TRUE(StepUntil([&] { return player() != nullptr && player()->isAlive; }, 10.0))
      << "the advertisement paid for the revive";
  EXPECT_EQ(Count(UIEvents::Result), 0);
  game.StepFrames(2);
  Player::Kill(true);
  // The second death leads straight to the result; the revive offer's count stays at 1.
  ASSERT_TRUE(StepUntil([&] { return Count(UIEvents::Result) == 1; }, 3.0));
  const double shown = Now();
  EXPECT_TRUE(autoPlayer->lines.empty()) << "the summary waits for the result to be closed";
  ASSERT_TRUE(StepUntil([&] { return autoPlayer->Finished(); }, 3.0));
  EXPECT_NEAR(Now() - shown, AutoPlayer::kAnswerSeconds, 0.1);
  EXPECT_EQ(Count(UIEvents::Awake), 1);
  ASSERT_EQ(autoPlayer->lines.size(), 1u);
  const std::string& summary = autoPlayer->lines[0];
  EXPECT_EQ(summary.rfind("{\"seed\":11,\"stage_reached\":1,\"stages_completed\":0,", 0), 0u) << summary;
  EXPECT_NE(summary.find("\"revive_used\":true"), std::string::npos) << summary;
  EXPECT_TRUE(Application::quitRequested);
  game.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu") << "the result's close button was pressed";
}
}  // namespace
