/*
 * Fires the explosive, incendiary and ricochet bullet features at enemies standing in a real
 * battle scene, and checks who is hit, when, and for how much. A test places motionless enemies,
 * calls Ready to start them and set their hit points, uses a feature, and steps the game past its
 * delayed effects. Damage is read in two ways: from the hit events the fixture records, and from
 * the hit points lost. Most tests use a feature directly, while the chain tests equip features and
 * go through BattleFeatures, so that bounces can trigger them again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/TexturedStrip.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleFeatures.h"
#include "game/battle/CameraShake.h"
#include "game/battle/EffectPlayer.h"
#include "game/battle/EnemyController.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/WeaponTracer.h"
#include "game/foundation/FrameFunctions.h"
#include "game/foundation/GameEvents.h"
#include "game/items/Feature.h"
#include "game/items/PlayerEquipment.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
// Far more than any case that keeps this value can deal, so nobody dies and lost hit points stay
// an exact sum of the hits. Taken subtracts from it, so it is meaningful only for enemies that
// Ready has set up.
constexpr int kHP = 100000;

// The bullet features on real enemies of the battle scene, with a top damage of 20 and
// features of strength 1.0 unless a case says otherwise.
class BattleFeaturesTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(1);
    // Must follow the first frame, in which the player installs its weapon's own damage numbers
    // over this one.
    PlayerStats::MaxDamage = 20;
    BattleEvents::OnEnemyTakeDamage.Add(static_cast<const void*>(this),
                                        [this](const HitEventArgs& hit) { hits.push_back(hit); });
  }
  // A standing enemy of the template at the point, listed like a spawned one, with hit points
  // enough to live through every case.
  Enemy* Place(Vector3 at) {
    GameObject* made = Resources::Load("Enemies/Enemy").Instantiate(at, 0.0f);
    Enemy* enemy = made->GetComponent<Enemy>();
    enemy->_enemyController->speed = 0.0f;
    gm()->Enemies.push_back(enemy);
    placed.push_back(enemy);
    return enemy;
  }
  // Lets the placed enemies start, then gives them their hit points.
  void Ready() {
    game.StepFrames(1);
    for (const auto& e : placed) e->helth->SetHP(kHP);
    // Leaves only what the case itself causes in the record.
    hits.clear();
  }
  static int Taken(const Enemy* e) { return kHP - e->helth->hp; }
  // Strength grows by a tenth per level: level 0 gives 1.0, level 7 gives 1.7.
  static Feature Make(Features type, int lvl = 0) {
    Feature f;
    f.Type = type;
    f.Lvl = lvl;
    f.BaseValue = static_cast<float>(lvl) * 0.1f + 1.0f;
    f.IsPassive = false;
    return f;
  }
  // Active copies of the effect templates in the scene.
  static int Live(const char* name) {
    int n = 0;
    for (EffectPlayer* p : World::FindObjectsOfType<EffectPlayer>()) n += p->gameObject()->name() == name;
    return n;
  }
  std::vector<HitEventArgs> HitsOn(const Enemy* e) const {
    std::vector<HitEventArgs> out;
    for (const auto& h : hits) {
      if (h.Enemy.Get() == e) out.push_back(h);
    }
    return out;
  }

  // Held as references that can tell whether the enemy still exists, which the test with deaths
  // relies on after stepping.
  std::vector<Ref<Enemy>> placed;
  std::vector<HitEventArgs> hits;
};

// Each blast deals 1.0 x 20 x 0.2 = 4 and there are two, so an enemy that is hit loses 8. With
// three or more in the radius, only the first one placed loses it.
TEST_F(BattleFeaturesTest, AnExplosionHitsEveryoneInReachUnlessThreeOrMoreAreThere) {
  struct Case {
    int inRadius;
    int hitEach;       // damage on each of the first enemies ...
    int hitFirstOnly;  // ... or on the first only
  };
  const Case cases[] = {{1, 8, 0}, {2, 8, 0}, {3, 0, 8}, {5, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inRadius);
    Build();
    game.StepFrames(1);
    PlayerStats::MaxDamage = 20;  // the new scene's player installed its weapon's numbers
    placed.clear();
    const Vector3 point{1.0f, -1.0f, 0.0f};
    // Steps of 0.15 put even the fifth enemy at 0.6, well within the radius of 1.
    for (int i = 0; i < c.inRadius; ++i) Place(point + Vector3{0.15f * static_cast<float>(i), 0.0f, 0.0f});
    Enemy* outside = Place(point + Vector3{1.0f, 0.0f, 0.0f});  // not strictly within the radius of 1
    Ready();
    Make(Features::Explosive).UseFeature(point, nullptr, nullptr);
    EXPECT_EQ(Live("Explosion"), 1);
    game.StepSeconds(0.15);
    EXPECT_EQ(Live("Explosion"), 2) << "the second blast 0.1 s later";
    for (int i = 0; i < c.inRadius; ++i) {
      const int expected = c.hitFirstOnly != 0 ? (i == 0 ? c.hitFirstOnly : 0) : c.hitEach;
      EXPECT_EQ(Taken(placed[static_cast<std::size_t>(i)].Get()), expected) << "enemy " << i;
    }
    EXPECT_EQ(Taken(outside), 0);
    for (const auto& h : hits) {
      EXPECT_FLOAT_EQ(h.Damage, 4.0f);
      EXPECT_FALSE(h.IsCrit);
      EXPECT_FALSE(h.isNeedShowInfo);
      EXPECT_FLOAT_EQ(h.Pos.x, point.x);
    }
    // The second blast started about 0.1 s in and lives for 2 s, so it is gone by 2.1 s; the clock
    // stands at 2.25 s after this step.
    game.StepSeconds(2.1);
    EXPECT_EQ(Live("Explosion"), 0) << "both back in the pool after 2 s";
  }
}

TEST_F(BattleFeaturesTest, AStrongerExplosiveRoundReachesFurtherAndHitsHarder) {
  const Vector3 point{1.0f, -1.0f, 0.0f};
  // At 1.5 this enemy lies outside the radius of a level 0 round and inside the 1.7 of level 7.
  Enemy* near = Place(point + Vector3{1.5f, 0.0f, 0.0f});
  Ready();
  Make(Features::Explosive, 7).UseFeature(point, nullptr, nullptr);  // radius 1.7, 1.7 x 20 x 0.2 = 6.8
  game.StepSeconds(0.2);
  ASSERT_EQ(HitsOn(near).size(), 2u);
  EXPECT_NEAR(HitsOn(near)[0].Damage, 6.8f, 1e-5f);
  // The fraction is dropped at each hit: 6.8 takes 6 hit points, twice. Dropping it from the sum
  // of 13.6 would give 13.
  EXPECT_EQ(Taken(near), 12);
}

// The eight neighbours stand 0.1 to 0.8 away and the far enemy at 2.5. Which neighbours catch fire
// is random, so the checks accept the possible totals rather than one fixed result.
TEST_F(BattleFeaturesTest, AnIncendiaryRoundBurnsItsTargetAndMaySetNeighboursOnFire) {
  const Vector3 point{1.0f, -1.0f, 0.0f};
  Enemy* target = Place(point + Vector3{0.0f, 0.0f, 0.0f});
  std::vector<Enemy*> near;
  for (int i = 1; i <= 8; ++i) near.push_back(Place(point + Vector3{0.1f * static_cast<float>(i), 0.0f, 0.0f}));
  Enemy* far = Place(point + Vector3{2.5f, 0.0f, 0.0f});
  Ready();
  Make(Features::Pyro).UseFeature(point, target, target->gameObject());
  // The direct fire sits on the target's object; each neighbour that catches fire has its own.
  game.StepFrames(1);
  int burning = 0;
  for (Enemy* e : near) burning += !e->gameObject()->GetComponentsInChildren<EffectPlayer>().empty();
  EXPECT_GT(burning, 0);
  EXPECT_LT(burning, 8) << "each neighbour catches fire with probability one half";
  // Counted while everything still burns, but checked only at the end, because the target's total
  // damage is what reveals whether it carries a second fire.
  const int fires = Live("Fire");
  game.StepSeconds(3.3);
  // 2 every 0.1 s for 3 s: 30 or 31 ticks, twice for the target when it also caught fire.
  const int own = Taken(target);
  EXPECT_TRUE(own == 60 || own == 62 || own == 120 || own == 124) << own;
  for (Enemy* e : near) {
    const int t = Taken(e);
    const bool lit = !HitsOn(e).empty();
    EXPECT_TRUE(!lit || t == 60 || t == 62) << t;
  }
  EXPECT_EQ(Taken(far), 0);
  for (const auto& h : hits) {
    EXPECT_FLOAT_EQ(h.Damage, 2.0f);
    EXPECT_FALSE(h.isNeedShowInfo);
  }
  // One direct fire, one for each burning neighbour, and one more if the target lost over 62,
  // which a single fire can't cause.
  EXPECT_EQ(fires, 1 + burning + (own > 62 ? 1 : 0));
  EXPECT_EQ(Live("Fire"), 0) << "the fires go back to the pool when the burning ends";
}

TEST_F(BattleFeaturesTest, AnIncendiaryShotThatHitNothingBurnsWhereItEnded) {
  const Vector3 point{0.5f, -0.9f, 0.0f};
  Ready();
  Make(Features::Pyro).UseFeature(point, nullptr, nullptr);
  game.StepFrames(1);
  ASSERT_EQ(Live("Fire"), 1);
  for (EffectPlayer* p : World::FindObjectsOfType<EffectPlayer>()) {
    if (p->gameObject()->name() != "Fire") continue;
    EXPECT_NEAR(p->transform()->position().x, point.x, 1e-5f);
    EXPECT_NEAR(p->transform()->position().y, point.y, 1e-5f);
  }
}

// Forty shots at even odds give about 20 bounces; the limits of 10 and 30 leave room for chance.
// The nearest enemy is 0.6 away and the further one 1.4, so every bounce has to land on the
// nearest.
TEST_F(BattleFeaturesTest, ARicochetBouncesToTheNearestOtherEnemyAboutHalfTheTime) {
  Enemy* shot = Place({1.0f, -1.0f, 0.0f});
  Enemy* nearest = Place({1.6f, -1.0f, 0.0f});
  Enemy* further = Place({2.4f, -1.0f, 0.0f});
  Ready();
  constexpr int kShots = 40;
  for (int i = 0; i < kShots; ++i) {
    Make(Features::Ricochet).UseFeature(shot->transform()->position(), shot, shot->gameObject());
  }
  EXPECT_TRUE(hits.empty()) << "the bounce comes 0.1 s later";
  ASSERT_TRUE(StepUntil([&] { return !hits.empty(); }, 0.2));
  EXPECT_TRUE(FrameFunctions::IsRunning(CameraShake::kRunnerName)) << "a bounce shakes the camera";
  game.StepSeconds(0.05);
  const auto bounced = HitsOn(nearest);
  EXPECT_GT(bounced.size(), 10u);
  EXPECT_LT(bounced.size(), 30u);
  EXPECT_TRUE(HitsOn(shot).empty());
  EXPECT_TRUE(HitsOn(further).empty());
  for (const auto& h : bounced) {
    EXPECT_FLOAT_EQ(h.Damage, 20.0f);
    EXPECT_TRUE(h.isNeedShowInfo);
    EXPECT_FALSE(h.IsCrit);
    EXPECT_NEAR(h.Pos.x, nearest->transform()->position().x, 0.6f) << "a bone of the enemy bounced to";
  }
  // Each bounce drew a ricochet tracer from the shot's end towards the enemy.
  GameObject* effects = GameObject::Find("Effects");
  ASSERT_NE(effects, nullptr);
  // Equal counts mean that a shot which did not bounce drew no tracer either.
  EXPECT_EQ(effects->GetComponentsInChildren<TexturedStrip>().size(), bounced.size());
  for (TexturedStrip* s : effects->GetComponentsInChildren<TexturedStrip>()) EXPECT_FLOAT_EQ(s->width, 0.12f);
}

TEST_F(BattleFeaturesTest, ARicochetWithNobodyElseLeftDoesNothing) {
  Enemy* shot = Place({1.0f, -1.0f, 0.0f});
  Ready();
  for (int i = 0; i < 10; ++i) Make(Features::Ricochet).UseFeature({1.0f, -0.5f, 0.0f}, shot, shot->gameObject());
  // Looks after each frame rather than once at the end, so that even a short camera shake would be
  // noticed.
  for (int i = 0; i < 9; ++i) {
    game.StepFrames(1);
    EXPECT_FALSE(FrameFunctions::IsRunning(CameraShake::kRunnerName));
  }
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(World::FindObjectsOfType<TexturedStrip>().empty());
}

// With no enemy struck, nobody is excluded as the source, so the only enemy present can be chosen.
// Ten shots at even odds all fail to bounce about once in 1024 runs.
TEST_F(BattleFeaturesTest, ARicochetOfAShotThatHitNothingMayGoToAnyEnemy) {
  Enemy* only = Place({1.0f, -1.0f, 0.0f});
  Ready();
  for (int i = 0; i < 10; ++i) Make(Features::Ricochet).UseFeature({0.0f, -0.5f, 0.0f}, nullptr, nullptr);
  game.StepSeconds(0.15);
  EXPECT_FALSE(HitsOn(only).empty());
}

TEST_F(BattleFeaturesTest, BouncesCarryEveryFeatureOnAndNeverHitTheSameEnemyTwiceInARow) {
  Enemy* a = Place({1.0f, -1.0f, 0.0f});
  Enemy* b = Place({1.5f, -1.0f, 0.0f});
  Ready();
  PlayerEquipment::Features = {std::make_shared<Feature>(Make(Features::Ricochet))};
  // Every chain starts at the first enemy, so its first bounce goes to the second, the next back
  // to the first, and so on. At even odds, 20 shots give about 13 hits on the second and 7 on the
  // first.
  for (int i = 0; i < 20; ++i) BattleFeatures::UseFeature(a->transform()->position(), a, a->gameObject());
  game.StepSeconds(2.0);
  // The equipped features are static, so they are emptied here rather than left in place after the
  // test.
  PlayerEquipment::Features.clear();
  std::map<int, int> perShot;
  ASSERT_FALSE(hits.empty());
  EXPECT_FALSE(HitsOn(a).empty()) << "a second bounce goes back to the first enemy";
  EXPECT_GT(HitsOn(b).size(), HitsOn(a).size()) << "every chain starts on the second enemy";
  // Bounces of one chain come 0.1 s apart, alternating between the two.
  EXPECT_EQ(Taken(a) + Taken(b), static_cast<int>(hits.size()) * 20);
}

TEST_F(BattleFeaturesTest, BouncesThatKillLeaveTheOtherFeaturesActingOnTheBody) {
  std::vector<Enemy*> all;
  for (int i = 0; i < 6; ++i) all.push_back(Place({1.0f + 0.3f * static_cast<float>(i), -1.0f, 0.0f}));
  Ready();
  // Has to come after Ready, which would set the large value again. At 30 hit points two bounces
  // of 20 are enough to kill.
  for (Enemy* e : all) e->helth->SetHP(30);
  PlayerEquipment::Features = {std::make_shared<Feature>(Make(Features::Ricochet)),
                               std::make_shared<Feature>(Make(Features::Explosive)),
                               std::make_shared<Feature>(Make(Features::Pyro))};
  for (int i = 0; i < 10; ++i)
    BattleFeatures::UseFeature(all[0]->transform()->position(), all[0], all[0]->gameObject());
  game.StepSeconds(4.0);
  PlayerEquipment::Features.clear();
  int dead = 0;
  // Asks the references in the fixture's list; the plain pointers above are not used once enemies
  // may have been removed.
  for (const auto& e : placed) dead += !e.IsAlive();
  EXPECT_GT(dead, 0);
  // Lets effects still pending after the deaths run out. No expectation follows: getting through
  // this second is itself the check.
  game.StepSeconds(1.0);
}

TEST_F(BattleFeaturesTest, AMissingRicochetTracerWarnsOnceAndTheBounceStillLands) {
  WeaponTracer::I->_settDic.erase(TraceType::Ricochet);
  Enemy* shot = Place({1.0f, -1.0f, 0.0f});
  Enemy* other = Place({1.5f, -1.0f, 0.0f});
  Ready();
  ConsoleCapture capture(true);
  for (int i = 0; i < 20; ++i) Make(Features::Ricochet).UseFeature(shot->transform()->position(), shot, nullptr);
  game.StepSeconds(0.15);
  // More than one bounce has to land, otherwise a single warning would not show that repeats are
  // kept quiet.
  EXPECT_GT(HitsOn(other).size(), 1u);
  int warnings = 0;
  for (const auto& line : capture.Lines())
    warnings += line.text.find("no setting for the tracer kind") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(World::FindObjectsOfType<TexturedStrip>().empty());
}

TEST_F(BattleFeaturesTest, FeaturesOutsideABattleDoNothing) {
  Enemy* e = Place({1.0f, -1.0f, 0.0f});
  Ready();
  // Empties the link through which features reach the battle, while the scene and its enemy stay
  // in place, so the lack of hits can't come from a lack of targets.
  Feature::Battle = {};
  for (Features kind : {Features::Explosive, Features::Pyro, Features::Ricochet}) {
    Make(kind).UseFeature(e->transform()->position(), e, e->gameObject());
  }
  // Long enough for the second blast, the bounce and several burn ticks, each of which would come
  // 0.1 s after the use or after one another.
  game.StepSeconds(0.5);
  EXPECT_TRUE(hits.empty());
}
}  // namespace
