#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class EnemySpawnerTest : public BattleFixture {};

TEST_F(EnemySpawnerTest, WaveAndBatchSizesGrowWithTheStage) {
  struct Case {
    int stage, wave, batch;
  };
  const Case cases[] = {{0, 0, 5},  {1, 5, 5},  {2, 10, 6},   {3, 15, 6},   {4, 20, 7},
                        {5, 30, 7}, {7, 40, 8}, {10, 60, 10}, {20, 120, 15}};
  game.LoadScene("Bare", [] {});
  for (const Case& c : cases) {
    // Every stage runs in a fresh scene: the spawner starts from its base numbers.
    auto* s = GameObject::Create("Spawner")->AddComponent<EnemySpawner>();
    s->StartSpawn(c.stage);
    EXPECT_EQ(s->CompletleCount, c.wave) << "stage " << c.stage;
    EXPECT_EQ(s->CurrentCount, c.batch) << "stage " << c.stage;
    EXPECT_EQ(s->Wave, c.stage);
    EXPECT_EQ(EnemySpawner::DisplayedEnemyCount, c.wave);
  }
}

TEST_F(EnemySpawnerTest, FirstEnemyAtFourSecondsThenOneEveryTwentiethOfASecond) {
  game.frameSeconds = 0.005;
  Build();
  spawner()->CurrentCount = 5;  // a batch that holds the whole wave of stage 1
  std::vector<double> releases;
  ASSERT_TRUE(StepUntil(
      [&] {
        while (static_cast<int>(releases.size()) < spawner()->Released()) releases.push_back(Now());
        return releases.size() >= 5;
      },
      6.0));
  // One second after the start the wave begins; the first batch check waits `delay` (3 s).
  EXPECT_NEAR(releases[0], 4.05, 0.011);
  for (std::size_t i = 1; i < releases.size(); ++i) EXPECT_NEAR(releases[i] - releases[i - 1], 0.05, 0.006);
  EXPECT_EQ(gm()->Enemies.size(), 5u);
  // The wave is out: nobody else comes while they live.
  game.StepSeconds(8.0);
  EXPECT_EQ(spawner()->Released(), 5);
}

TEST_F(EnemySpawnerTest, AFullFieldWaitsAndTheNextBatchComesWhenItThins) {
  Snapshot(3, 30, 30);  // 15 enemies
  Build();
  spawner()->CurrentCount = 5;  // stage 3 adds one: batches of 6
  ASSERT_TRUE(StepUntil([&] { return spawner()->Released() == 6; }, 6.0));
  game.StepSeconds(9.0);
  EXPECT_EQ(spawner()->Released(), 6) << "six alive: nothing more is released";
  BattleTesterKeys::KillAll();
  ASSERT_TRUE(StepUntil([&] { return spawner()->Released() == 12; }, 3.5));
}

TEST_F(EnemySpawnerTest, BossesComeFirstOnTheirStages) {
  struct Case {
    int stage;
    bool boss;
  };
  for (const Case& c : {Case{7, true}, Case{8, false}, Case{10, true}, Case{1, false}}) {
    Snapshot(c.stage, 30, 30);
    Build();
    ASSERT_TRUE(StepUntil([&] { return spawner()->Released() >= 2; }, 6.0));
    ASSERT_GE(gm()->Enemies.size(), 2u);
    EXPECT_EQ(gm()->Enemies[0]->Boss, c.boss) << "stage " << c.stage;
    EXPECT_FALSE(gm()->Enemies[1]->Boss) << "stage " << c.stage;
    if (c.boss) {
      EXPECT_GT(gm()->Enemies[0]->transform()->localScale().y, 1.2f) << "the boss is bigger";
    }
  }
}

TEST_F(EnemySpawnerTest, StageZeroCompletesOnceTheFirstDelayIsOver) {
  SaveSystem::maxStage = 7;  // no scripted drop, no 2.5 s wait
  // No snapshot holds stage 0 (stages start at 1): the manager is set to it before its start.
  Build();
  gm()->CurrentStage = 0;
  ASSERT_TRUE(StepUntil([&] { return completed > 0; }, 5.0));
  EXPECT_NEAR(Now(), 3.05, 0.1);
  EXPECT_EQ(spawner()->Released(), 0);
}

TEST_F(EnemySpawnerTest, EachStageCountsItsCorpsesFromZero) {
  EnemySpawner::CurDestroyEnemyCount = 37;  // corpses of earlier stages that went with their scenes
  Build();
  ASSERT_TRUE(StepUntil([&] { return spawner()->Released() >= 1; }, 6.0));
  EXPECT_EQ(EnemySpawner::CurDestroyEnemyCount, 0);
  BattleTesterKeys::KillAll();
  game.StepFrames(2);
  EXPECT_EQ(EnemySpawner::CurDestroyEnemyCount, 1);
  game.StepSeconds(2.0);
  EXPECT_EQ(EnemySpawner::CurDestroyEnemyCount, 1) << "the only corpse stays 5 s, not one frame";
  game.StepSeconds(3.2);
  EXPECT_EQ(EnemySpawner::CurDestroyEnemyCount, 0);
}
}  // namespace
