#include <gtest/gtest.h>

#include <algorithm>

#include "game/autoplay/AutoPlayer.h"
#include "game/battle/PlayerStats.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class AutoPlayerTest : public BattleFixture {
 protected:
  int Count(UIEvents panel) const {
    return static_cast<int>(
        std::count_if(panels.begin(), panels.end(), [panel](const auto& p) { return p.first == panel; }));
  }
};

TEST_F(AutoPlayerTest, AStageGivesItsLineWhenTheNextBeginsAndTheStageLimitEndsTheRun) {
  AutoPlayer* autoPlayer = AutoPlayer::Begin(11, 2, nullptr);
  EXPECT_TRUE(HoldvaneGameManager::AutoShooting);
  Build();
  ASSERT_TRUE(KillUntilComplete(30.0));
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
  EXPECT_EQ(summary.rfind("{\"seed\":11,\"stage_reached\":2,\"stages_completed\":1,\"kills\":5,", 0), 0u) << summary;
  EXPECT_TRUE(Application::quitRequested);
}

TEST_F(AutoPlayerTest, TheReviveIsDeclinedWithItsCloseButtonAndTheRunEndsWithItsSummary) {
  AutoPlayer* autoPlayer = AutoPlayer::Begin(11, 0, nullptr);
  Build();
  game.StepFrames(1);
  Player::Kill(true);
  ASSERT_TRUE(StepUntil([&] { return autoPlayer->Finished(); }, 5.0));
  EXPECT_EQ(Count(UIEvents::Awake), 1);
  EXPECT_EQ(Count(UIEvents::Result), 1);
  EXPECT_TRUE(gm()->RunEnded());
  ASSERT_EQ(autoPlayer->lines.size(), 1u);
  const std::string& summary = autoPlayer->lines[0];
  EXPECT_EQ(summary.rfind("{\"seed\":11,\"stage_reached\":1,\"stages_completed\":0,", 0), 0u) << summary;
  EXPECT_NE(summary.find("\"revive_used\":false"), std::string::npos) << summary;
}
}  // namespace
