#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemySpawner.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/UpdateTimerTime.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class EnemyTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(1);
  }
  // An enemy of the template, `distance` in front of the point it walks to, listed like a spawned one.
  Enemy* Place(float distance, const char* path = "Enemies/Enemy") {
    const Vector3 goal = gm()->FirstTarget->transform()->position();
    GameObject* made = Resources::Load(path).Instantiate(goal + Vector3{distance, 0.0f, 0.0f}, 0.0f);
    Enemy* enemy = made->GetComponent<Enemy>();
    // The list is filled by hand, and the tests on dying and on DestroyAllEnemies check its size,
    // so an enemy must be in it exactly once.
    gm()->Enemies.push_back(enemy);
    return enemy;
  }
  // Goes through TackeDamage rather than writing hit points, so the flash, the flinch and the
  // death come out of the same call.
  static void Hit(Enemy* enemy, float damage) { enemy->TackeDamage(HitEventArgs(enemy, damage, false, {0.0f, 0.0f})); }
};

TEST_F(EnemyTest, InReachItHitsTheWallOnceASecond) {
  Place(0.3f);
  const double start = Now();
  ASSERT_TRUE(StepUntil([&] { return attackWall.size() == 1; }, 1.5));
  // The first hit comes a full second after placing, not on contact; 0.04 leaves room for one
  // frame of 1/30 s.
  EXPECT_NEAR(Now() - start, 1.0, 0.04);
  game.StepSeconds(3.0);
  // One hit at about 1 s and three in the next 3 s make 4. Each takes one point from the new
  // wall's 30, which leaves 26.
  EXPECT_EQ(attackWall.size(), 4u);
  EXPECT_EQ(wall()->WallHP, 26);
  EXPECT_TRUE(attackPlayer.empty());
}

TEST_F(EnemyTest, WhenTheWallFallsEveryEnemyTurnsOnThePlayerAndKillsIt) {
  Enemy* enemy = Place(0.3f);
  // With one hit point left of 30, the first hit brings the wall down and the change of target
  // follows at once.
  wall()->LoadHP(1, 30);
  ASSERT_TRUE(StepUntil([&] { return fallingWalls > 0; }, 1.5));
  EXPECT_EQ(enemy->_enemyController->targetKind, TargetsToEnemy::Player);
  EXPECT_EQ(enemy->_enemyController->target.Get(), player()->gameObject());
  // It walks through the fallen barricade to the player and hits it within a second of arriving.
  ASSERT_TRUE(StepUntil([&] { return !attackPlayer.empty(); }, 6.0));
  EXPECT_LT(enemy->_enemyController->_dist, 0.5f);
  EXPECT_EQ(attackWall.size(), 1u) << "one attack routine: the wall is not hit any more";
  ASSERT_EQ(deaths, (std::vector<bool>{true}));
  EXPECT_FALSE(player()->isAlive);
  EXPECT_TRUE(gm()->GameOver);
  // Feeding on the fallen player; more hits report no second death.
  game.StepSeconds(2.1);
  EXPECT_EQ(deaths.size(), 1u);
  // One hit was on record before the wait, and 2.1 s at a hit a second adds two more.
  EXPECT_GE(attackPlayer.size(), 3u);
  EXPECT_TRUE(enemy->_animator->GetBool("Eating"));
}

TEST_F(EnemyTest, AWallDownAtTheStartIsHitOnceThenThePlayerIsTheTarget) {
  // The snapshot holds stage 2 and a wall at 0 of 30 hit points. It must be written before Build,
  // which restores from it.
  Snapshot(2, 0, 30);
  Build();
  game.StepFrames(1);
  Enemy* enemy = Place(0.3f);
  ASSERT_TRUE(StepUntil([&] { return !attackWall.empty(); }, 1.5));
  EXPECT_EQ(wall()->WallHP, 0);
  EXPECT_EQ(enemy->_enemyController->targetKind, TargetsToEnemy::Player);
}

TEST_F(EnemyTest, DamageOverTimeTicks) {
  struct Case {
    float timer;
    int ticks;
  };
  for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 10}, Case{0.3f, 4}, Case{0.1f, 1}}) {
    Enemy* enemy = Place(2.5f);
    enemy->helth->Immortal = true;
    int ticks = 0;
    bool shown = false;
    BattleEvents::OnEnemyTakeDamage.Add(this, [&](const HitEventArgs& hit) {
      ++ticks;
      shown = shown || hit.isNeedShowInfo;
    });
    enemy->DotDamage(3, c.timer, {0.0f, 0.0f, 0.0f});
    game.StepSeconds(1.6);
    BattleEvents::OnEnemyTakeDamage.Remove(this);
    EXPECT_EQ(ticks, c.ticks) << "timer " << c.timer;
    EXPECT_FALSE(shown);
  }
}

TEST_F(EnemyTest, HitPointsByStage) {
  struct Case {
    int stage;
    bool boss;
    int base, low, high;
  };
  const Case cases[] = {{1, false, 2, 12, 19},    {12, false, 2, 112, 192}, {21, false, 2, 225, 350},
                        {5, true, 150, 150, 150}, {7, true, 150, 350, 350}, {10, true, 150, 500, 500}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Enemy::StageHP(c.base, c.boss, c.stage));
    EXPECT_GE(*seen.begin(), c.low) << "stage " << c.stage;
    EXPECT_LE(*seen.rbegin(), c.high) << "stage " << c.stage;
  }
}

// A boss's extra hit points grow with the stage (stage 7 keeps its 300 from the template's
// 100), and no boss has less than three times the mean of its stage's ordinary enemies
// (measured here by drawing them).
TEST_F(EnemyTest, EveryBossOutweighsThreeOrdinaryEnemiesOfItsStage) {
  EXPECT_EQ(Enemy::StageHP(100, true, 7), 300);
  int previous = 0;
  for (const int stage : EnemySpawner::kBossStages) {
    const int boss = Enemy::StageHP(100, true, stage, 2);
    double drawn = 0.0;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) drawn += Enemy::StageHP(2, false, stage);
    drawn /= kDraws;
    EXPECT_NEAR(Enemy::MeanOrdinaryHP(2, stage), drawn, drawn * 0.02) << "stage " << stage;
    EXPECT_GE(boss, 3.0 * Enemy::MeanOrdinaryHP(2, stage)) << "stage " << stage;
    EXPECT_GT(boss, previous) << "stage " << stage << ": the boss grows with the stage";
    previous = boss;
  }
}

TEST_F(EnemyTest, DyingItBecomesARagdollOnceAndLeavesAfterTheCorpseDelay) {
  UpdateTimerTime::CurrentFps = 30;
  Enemy* enemy = Place(2.0f);
  // The Enemy component is removed at death while the health component stays with the corpse, so
  // the Ref is taken before the hit.
  Ref<EnemyHelth> health = enemy->helth;
  // An enemy sets its stage hit points in its first frame; the hit has to come after that.
  game.StepFrames(2);
  Hit(enemy, 1000.0f);
  EXPECT_TRUE(health->isDeath);
  EXPECT_TRUE(gm()->Enemies.empty());
  EXPECT_TRUE(enemy->IsDestroyedOrDestroying()) << "the Enemy face is removed from the corpse";
  // A second death drops nothing more.
  health->Destroy(Vector3{});
  health->SpawnCoocies();
  EXPECT_EQ(health->deathCount, 2);
  int simulated = 0;
  for (const auto& part : health->_partJoint) {
    if (part.Part.IsAlive() && part.Part->simulated() && part.Part->bodyType() == BodyType2D::Dynamic) ++simulated;
    EXPECT_EQ(part.Part->gameObject()->layer(), EnemyHelth::kRagdollLayer);
  }
  // Comparing with the size of the list means that one part left unsimulated or not dynamic fails
  // the test.
  EXPECT_EQ(simulated, static_cast<int>(health->_partJoint.size()));
  // A lone corpse stays for CorpseDelay(1), 5 s. The checks at 4.8 s and 5.2 s lie on either side
  // of it.
  game.StepSeconds(4.8);
  EXPECT_TRUE(health.IsAlive());
  game.StepSeconds(0.4);
  EXPECT_FALSE(health.IsAlive());
}

TEST_F(EnemyTest, CorpsesComeToRestHeldStillAndStillLeaveAfterTheirDelay) {
  UpdateTimerTime::CurrentFps = 30;  // limbs may tear and fly off
  std::vector<Ref<EnemyHelth>> corpses;
  for (int i = 0; i < 6; ++i) {
    Enemy* enemy = Place(1.5f + 0.4f * static_cast<float>(i));
    corpses.push_back(enemy->helth);
    enemy->helth->Destroy(Vector3{});
  }
  // Parts asleep, and parts held still (frozen), over all corpses.
  auto count = [&](bool frozenOnly) {
    int n = 0;
    for (const auto& h : corpses) {
      for (const auto& part : h->_partJoint) {
        const bool still = frozenOnly ? part.Part->IsFrozen() : part.Part->IsSleeping();
        n += still ? 1 : 0;
      }
    }
    return n;
  };
  const int parts = static_cast<int>(corpses.size() * corpses[0]->_partJoint.size());
  game.StepSeconds(4.0);
  EXPECT_EQ(count(false), parts) << "every part of every corpse sleeps within 4 s of the death";
  game.StepSeconds(0.7);
  EXPECT_EQ(count(true), parts) << "and is held still half a second later";
  for (const auto& h : corpses) EXPECT_FALSE(h->_body->simulated()) << "the main body leaves the simulation";
  game.StepSeconds(0.5);
  for (const auto& h : corpses) EXPECT_FALSE(h.IsAlive()) << "a corpse at rest still leaves after its delay";
}

TEST_F(EnemyTest, LimbsTearOnlyOnAFastFrameRate) {
  struct Case {
    int fps;
    bool tears;
  };
  // The frame-rate meter stops with its host, so the rate set here holds.
  DestroyImmediate(DontDestroy::I()->gameObject());
  for (const Case& c : {Case{60, true}, Case{18, false}}) {
    int torn = 0;
    // Tearing is not expected of a particular enemy: at 60 fps one torn joint among the six is
    // enough, while at 18 fps there must be none.
    for (int i = 0; i < 6; ++i) {
      UpdateTimerTime::CurrentFps = c.fps;
      Enemy* enemy = Place(2.0f + 0.1f * static_cast<float>(i));
      Ref<EnemyHelth> health = enemy->helth;
      health->Destroy(Vector3{});
      game.StepFrames(12);  // parts go one a frame below 20 fps
      for (const auto& part : health->_partJoint) {
        // Torn means that the joint still exists but is disabled; a joint that is already gone is
        // not counted.
        if (part.Joint.IsAlive() && !part.Joint->enabled()) ++torn;
      }
    }
    EXPECT_EQ(torn > 0, c.tears) << c.fps << " fps";
  }
}

TEST_F(EnemyTest, ADyingPartGetsOnePushAtTheDataForce) {
  // The data's force without its random part: ForceDirection times ForcePower.
  gm()->enemysSettings = EnemysSettings{{1.0f, 2.0f}, 4, false};
  const float mass = 2.0f;
  // A living enemy's part (not simulated until it dies) released with the given direction;
  // its velocity a few frames later, without gravity.
  auto release = [&](Vector3 direction) {
    GameObject* owner = GameObject::Create("Owner");
    auto* health = owner->AddComponent<EnemyHelth>();
    GameObject* limb = GameObject::Create("Limb");
    limb->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    auto* body = limb->AddComponent<RigidBody2D>();
    body->SetMass(mass);
    body->SetGravityScale(0.0f);
    body->SetSimulated(false);
    health->RagdollEnabled(EnemyHelth::PartJoint{body, {}, {}, false}, direction);
    game.StepFrames(3);
    const Vector2 v = body->velocity();
    DestroyImmediate(owner);
    DestroyImmediate(limb);
    return v;
  };
  // Every death: the data's force, as a continuous force over one physics step.
  const Vector2 pushed = release(Vector3{});
  EXPECT_NEAR(pushed.x, 4.0f * Time::fixedDeltaTime / mass, 1e-5f);
  EXPECT_NEAR(pushed.y, 8.0f * Time::fixedDeltaTime / mass, 1e-5f);
  // A thrown part: one impulse of (x + 15, y + 5..15), not followed by the same force again.
  const Vector2 thrown = release(Vector3{1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(thrown.x, 16.0f / mass, 1e-4f);
  EXPECT_GE(thrown.y, 5.0f / mass - 1e-4f);
  EXPECT_LE(thrown.y, 15.0f / mass + 1e-4f);
}

TEST_F(EnemyTest, AHitFlinchesAndFlashesTheBodyForATenthOfASecond) {
  Enemy* enemy = Place(2.0f);
  enemy->helth->SetHP(100);
  auto* chest = enemy->helth->_partJoint[1].Part->GetComponent<SpriteRenderer>();
  const Color before = chest->color;
  Hit(enemy, 5.0f);
  // Read before a frame is stepped, because the enemy's first frame sets hit points of its own.
  EXPECT_EQ(enemy->helth->hp, 95);
  EXPECT_GT(chest->color.r, before.r + 0.3f);
  // The tint is there as soon as the hit returns, but the animator needs a frame to enter its
  // state.
  game.StepFrames(1);
  EXPECT_EQ(enemy->_animator->GetCurrentStateName(), "Flinch");
  game.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(chest->color.r, before.r);
}

// Under sustained fire, burning, or both, the flash stays short and is not restarted while it
// shows: the body is in its own colour most of the time, and every flash ends on time.
TEST_F(EnemyTest, UnderSustainedFireTheFlashStaysShortAndTheColourReadable) {
  struct Case {
    const char* name;
    int shotEveryFrames;  // 0: no shots
    bool burning;         // a burn ticking every 0.1 s
  };
  for (const Case& c : {Case{"a shot every frame", 1, false}, Case{"burning", 0, true},
                        Case{"burning under fire", 3, true}, Case{"a shot every 0.2 s", 6, false}}) {
    SCOPED_TRACE(c.name);
    Enemy* enemy = Place(2.0f);
    enemy->helth->Immortal = true;  // hit, never killed
    enemy->_enemyController->speed = 0.0f;
    auto* chest = enemy->helth->_partJoint[1].Part->GetComponent<SpriteRenderer>();
    const Color own = chest->color;
    if (c.burning) enemy->DotDamage(1, 3.0f, {0.0f, 0.0f, 0.0f});
    int frames = 0;
    int white = 0;
    int run = 0;
    int longestRun = 0;
    for (int frame = 0; frame < 90; ++frame) {
      if (c.shotEveryFrames > 0 && frame % c.shotEveryFrames == 0) Hit(enemy, 1.0f);
      game.StepFrames(1);
      const bool flashed = chest->color.r > own.r + 0.1f;
      ++frames;
      white += flashed ? 1 : 0;
      run = flashed ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
    }
    // A flash lasts 0.1 s (three frames at 30 a second) and is followed by a rest of 0.2 s.
    EXPECT_LE(longestRun, 3);
    EXPECT_GT(white, 0) << "hits still flash";
    EXPECT_LE(white * 100 / frames, 40) << white << " of " << frames << " frames white";
    game.StepSeconds(3.5);
    EXPECT_EQ(chest->color.r, own.r) << "the own colour comes back";
    DestroyImmediate(enemy->gameObject());
  }
}

TEST_F(EnemyTest, DestroyAllEnemiesSparesOnlyTheImmortal) {
  Enemy* a = Place(2.0f);
  Enemy* b = Place(2.5f);
  b->helth->Immortal = true;
  Ref<EnemyHelth> ha = a->helth;
  Ref<EnemyHelth> hb = b->helth;
  MyEventSystem::TriggerEvent(EventKey::DestroyAllEnemies);
  EXPECT_TRUE(ha->isDeath);
  EXPECT_FALSE(hb->isDeath);
  EXPECT_EQ(gm()->Enemies.size(), 1u);
}

TEST_F(EnemyTest, ItemDropsFollowTheBestStage) {
  struct Case {
    int best;
    std::set<ItemType> allowed;
  };
  const Case cases[] = {{0, {ItemType::Revolver}}, {3, {ItemType::Revolver, ItemType::Pistol}}};
  for (const Case& c : cases) {
    SaveSystem::maxStage = c.best;
    std::set<ItemType> dropped;
    for (int i = 0; i < 12; ++i) {
      UpdateTimerTime::TimeWithoutDropItem = 100000.0f;  // a sure drop
      Enemy* enemy = Place(2.0f);
      enemy->helth->Destroy(Vector3{});
      game.StepSeconds(0.3);
      EXPECT_LT(UpdateTimerTime::TimeWithoutDropItem, 1.0f) << "the clock started again at the drop";
      for (const auto& p : DroppingItem::Live()) {
        // Live can hold Refs to drops that are already gone, so each one is tested before its item
        // is read.
        if (p.IsAlive() && p->GetItem()) dropped.insert(p->GetItem()->IType);
      }
    }
    for (ItemType t : dropped) EXPECT_TRUE(c.allowed.count(t)) << "best " << c.best << " dropped " << EnumName(t);
    // Equality also fails when an allowed kind never turned up in the 12 drops, which the loop
    // above would not notice.
    EXPECT_EQ(dropped, c.allowed) << "best " << c.best;
    game.StepSeconds(3.0);
  }
}

TEST_F(EnemyTest, CorpseDelayShrinksAsCorpsesPileUp) {
  // Pairs of corpse count and delay, several of them on both sides of a step: 10 corpses still
  // wait 5 s, 11 wait 4 s, and from 41 on the delay is 0.
  const std::pair<int, double> cases[] = {{1, 5.0},  {10, 5.0}, {11, 4.0}, {15, 4.0}, {16, 3.0}, {21, 2.0},
                                          {26, 1.0}, {31, 0.6}, {36, 0.1}, {40, 0.1}, {41, 0.0}, {90, 0.0}};
  for (const auto& [n, seconds] : cases) EXPECT_DOUBLE_EQ(EnemyHelth::CorpseDelay(n), seconds) << n;
}
}  // namespace
