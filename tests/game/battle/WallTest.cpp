/*
 * Checks the barricade's health, its fall and its return. Hits arrive over the event bus or by
 * direct calls, and each result is read in the health numbers, in the standing flag and in the
 * animator. The fixture's fallingWalls counts the fall events sent out.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class WallTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(1);
  }
  // Reads the animator's flag, which changes at once; the state named "Down" is reached only after
  // the fall has played.
  bool Down() const { return wall()->animator->GetBool("Destraction"); }
};

TEST_F(WallTest, ANewRunHasAWallOfThirtyThatFallsOnTheThirtiethHit) {
  EXPECT_EQ(wall()->GetHp(), 30);
  EXPECT_EQ(wall()->GetMaxHP(), 30);
  EXPECT_FLOAT_EQ(wall()->GetPercentHP(), 1.0f);
  for (int i = 1; i <= 29; ++i) MyEventSystem::TriggerEvent(EventKey::AttackWall, 1);
  EXPECT_EQ(wall()->WallHP, 1);
  EXPECT_TRUE(wall()->WallIsStand);
  EXPECT_EQ(fallingWalls, 0);
  MyEventSystem::TriggerEvent(EventKey::AttackWall, 1);
  EXPECT_EQ(wall()->WallHP, 0);
  EXPECT_FALSE(wall()->WallIsStand);
  EXPECT_TRUE(Down());
  EXPECT_EQ(fallingWalls, 1);
  // A fallen wall tells the bus again on each hit (late enemies learn to turn on the player).
  MyEventSystem::TriggerEvent(EventKey::AttackWall, 1);
  EXPECT_EQ(wall()->WallHP, 0);
  EXPECT_EQ(fallingWalls, 2);
  game.StepSeconds(0.7);
  EXPECT_EQ(wall()->animator->GetCurrentStateName(), "Down");
}

TEST_F(WallTest, HitsHealsAndStrengthening) {
  struct Case {
    int hp, max;
    const char* op;
    int amount;
    int hpAfter, maxAfter;
    bool standing;
  };
  const Case cases[] = {
      {3, 30, "hit", 5, 0, 30, false}, {28, 30, "heal", 5, 30, 30, true}, {0, 30, "add", 10, 10, 40, true},
      {0, 30, "heal", 4, 4, 30, true}, {10, 30, "hit", 4, 6, 30, true},   {30, 30, "add", 5, 35, 35, true},
  };
  for (const Case& c : cases) {
    // Raises the wall whole first, so a fall in the previous case does not carry over, and only
    // then loads the case's health.
    wall()->LoadHP(c.max, c.max);
    wall()->Awakining();
    wall()->LoadHP(c.hp, c.max);
    // A case that begins at zero is put into the fallen state explicitly, so healing or
    // strengthening has to stand the wall up again.
    if (c.hp == 0) wall()->FallingWalls();
    if (std::string(c.op) == "hit") wall()->TackeDamage(c.amount);
    if (std::string(c.op) == "heal") wall()->Heal(c.amount);
    if (std::string(c.op) == "add") wall()->AddHP(c.amount);
    EXPECT_EQ(wall()->WallHP, c.hpAfter) << c.op << " " << c.amount << " on " << c.hp;
    EXPECT_EQ(wall()->MaxWallHP, c.maxAfter) << c.op << " " << c.amount << " on " << c.hp;
    EXPECT_EQ(wall()->WallIsStand, c.standing) << c.op << " " << c.amount << " on " << c.hp;
    EXPECT_EQ(Down(), !c.standing) << c.op << " " << c.amount << " on " << c.hp;
    // Gives the fall or rise animation time to play before the next case.
    game.StepFrames(20);
  }
}

TEST_F(WallTest, ItRisesWholeOnAResurrection) {
  // Forty is more than the wall's thirty, so the health stops at zero.
  wall()->TackeDamage(40);
  game.StepSeconds(0.6);
  ASSERT_EQ(wall()->animator->GetCurrentStateName(), "Down");
  MyEventSystem::TriggerEvent(EventKey::Awakining);
  EXPECT_EQ(wall()->WallHP, 30);
  EXPECT_TRUE(wall()->WallIsStand);
  game.StepFrames(2);
  EXPECT_EQ(wall()->animator->GetCurrentStateName(), "Rise");
  game.StepSeconds(1.0);
  EXPECT_EQ(wall()->animator->GetCurrentStateName(), "Stand");
}

TEST_F(WallTest, ASnapshotWithAFallenWallStartsDown) {
  Snapshot(2, 0, 30);
  // SetUp has already built a battle without this snapshot; building again makes the run start
  // from it.
  Build();
  game.StepFrames(1);
  EXPECT_FALSE(wall()->WallIsStand);
  EXPECT_EQ(fallingWalls, 1) << "the wall falls before its first frame";
  EXPECT_TRUE(Down());
}
}  // namespace
