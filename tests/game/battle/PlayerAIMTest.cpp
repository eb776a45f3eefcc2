/*
 * Checks how shots are rolled, timed, aimed and fed with ammunition, first through the bare damage
 * roll and then in a running battle scene. SetUp builds the scene, silences the spawner, waits out
 * the first reload and subscribes to the shot and hit events, which collect in shots and hits. A
 * test then places motionless enemies, overwrites the static PlayerStats numbers and fires through
 * automatic shooting or scripted input. The numbers have to be set after the scene is built,
 * because installing a weapon replaces them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/EnemyController.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/debug/DebugHelper.h"
#include "game/foundation/GameEvents.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponItem.h"
#include "game/ui/UIBattleController.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
TEST(PlayerAIMRollTest, DamageAndCriticalRolls) {
  struct Case {
    // The damage already drawn for a normal hit. A critical hit ignores it: with roll 11 and the
    // range 10 to 20 the result is (10 + 20) / 2 × 3 = 45.
    int roll;
    // The draw compared with the chance. A hit is critical when v is strictly below it, which is
    // why chance 0 fails even for v = 0 and chance 1 fails for v = 1.
    float v;
    int min, max;
    float chance, multiplier;
    int damage;
    bool crit;
  };
  const Case cases[] = {
      {13, 0.5f, 10, 20, 0.2f, 3.0f, 13, false},   // a normal hit keeps the roll
      {11, 0.1f, 10, 20, 0.2f, 3.0f, 45, true},    // a critical hit: the middle of the range × 3
      {10, 0.0f, 10, 11, 1.0f, 2.5f, 26, true},    // 26.25 rounded
      {10, 0.0f, 10, 20, 1.0f, 0.0f, 0, true},     // multiplier 0
      {15, 0.0f, 10, 20, 0.0f, 3.0f, 15, false},   // chance 0 is never critical
      {15, 0.999f, 10, 20, 1.0f, 2.0f, 30, true},  // chance 1: every draw below 1
      {15, 1.0f, 10, 20, 1.0f, 2.0f, 15, false},   // ... but not 1 itself
      {0, 0.0f, 1, 2, 1.0f, 1.0f, 2, true},        // 1.5 rounds to the even 2
      {0, 0.0f, 2, 3, 1.0f, 1.0f, 2, true},        // 2.5 rounds to the even 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.roll << " v=" << c.v << " x" << c.multiplier);
    const PlayerAIM::DamageRoll r = PlayerAIM::RollDamage(c.roll, c.v, c.min, c.max, c.chance, c.multiplier);
    EXPECT_EQ(r.Damage, c.damage);
    EXPECT_EQ(r.IsCrit, c.crit);
  }
}

// The real battle scene with its wave held back: enemies are placed by the test, standing still.
class PlayerAIMTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(2);  // the player's aim is initialised one frame after it starts
    // With the spawner inactive no wave arrives, so the enemies in the scene are the ones a test
    // places.
    spawner()->gameObject()->SetActive(false);
    // The weapon alone: the HUD's ammunition corner would answer its callbacks.
    if (UIBattleController* controls = UIBattleController::I()) controls->SetEnabled(false);
    aim = BattleRefs::PlayerAIM.Get();
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(BattleRefs::Weapon.Get(), nullptr);
    // The first magazine was loaded as the battle started: its reload time runs out first.
    ASSERT_TRUE(StepUntil([] { return Gun()->AmmoIsLoaded(); }, 10.0));
    // Subscribed after the first magazine is ready, so both lists start empty. The fixture's
    // address is the key under which a handler can be removed again.
    aim->OnShoot.Add(static_cast<const void*>(this),
                     [this](const PlayerAIM::OnShootEventArgs& e) { shots.push_back(e); });
    BattleEvents::OnEnemyTakeDamage.Add(static_cast<const void*>(this),
                                        [this](const HitEventArgs& hit) { hits.push_back(hit); });
  }
  void TearDown() override {
    // The flag is static and would otherwise carry automatic fire into the next test.
    HoldvaneGameManager::AutoShooting = false;
    BattleEvents::OnEnemyTakeDamage.Remove(this);
  }
  // Puts a motionless enemy into the scene and enters it in the manager's list by hand, as the
  // spawner is inactive. The call steps one frame, so the gun may fire before it returns. The
  // large default of hit points keeps the target alive through a test that counts hits.
  Enemy* Place(Vector3 at, int hp = 100000) {
    GameObject* made = Resources::Load("Enemies/Enemy").Instantiate(at, 0.0f);
    Enemy* enemy = made->GetComponent<Enemy>();
    enemy->_enemyController->speed = 0.0f;
    gm()->Enemies.push_back(enemy);
    // Its stage hit points are set in its first frame, which the gun may already fire in.
    enemy->helth->Immortal = true;
    game.StepFrames(1);
    enemy->helth->Immortal = false;
    // Set after the frame, because the enemy's first frame assigns the stage's hit points and
    // would overwrite an earlier value.
    enemy->helth->SetHP(hp);
    return enemy;
  }
  // Replaces the weapon's figures for the run. The upper damage bound is exclusive for a normal
  // hit, so 5 and 6 make each such shot deal exactly 5.
  static void Numbers(int min, int max, float chance, float multiplier, float shotReload = 0.1f) {
    PlayerStats::MinDamage = min;
    PlayerStats::MaxDamage = max;
    PlayerStats::CriticalСhance = chance;
    PlayerStats::CriticalMultipler = multiplier;
    PlayerStats::ShotReload = shotReload;
  }
  static RangeWeapon* Gun() { return BattleRefs::Weapon.Get(); }
  // An infinite supply in use with a full magazine of n.
  static void Magazine(int n) {
    PlayerStats::BulletCount = n;
    PlayerStats::CurrentBulletCount = n;
  }
  // Gives the pointer position that falls on a world point, with the depth dropped, so scripted
  // presses can be aimed at an enemy.
  Vector2 Screen(Vector3 world) const {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  std::vector<HitEventArgs> HitsOn(const Enemy* e) const {
    std::vector<HitEventArgs> out;
    for (const auto& h : hits) {
      if (h.Enemy.Get() == e) out.push_back(h);
    }
    return out;
  }

  // Belongs to the scene built in SetUp; a test that calls Build again has to fetch it anew.
  PlayerAIM* aim = nullptr;
  std::vector<PlayerAIM::OnShootEventArgs> shots;
  std::vector<HitEventArgs> hits;
};

TEST_F(PlayerAIMTest, ShotsRollTheirDamageFromTheRunsNumbers) {
  struct Case {
    int min, max;
    float chance, multiplier;
    int low, high;  // every hit's damage lies within
    bool crit;
  };
  // A normal hit from 10 to 20 falls in 10 to 19. Equal bounds leave nothing to draw from and must
  // still give 15. A certain critical hit has no spread: (10 + 20) / 2 × 3 = 45.
  const Case cases[] = {
      {10, 20, 0.0f, 3.0f, 10, 19, false}, {15, 15, 0.0f, 3.0f, 15, 15, false}, {10, 20, 1.0f, 3.0f, 45, 45, true}};
  Enemy* e = Place({-0.8f, -1.0f, 0.0f});
  HoldvaneGameManager::AutoShooting = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << "-" << c.max << " chance " << c.chance);
    Numbers(c.min, c.max, c.chance, c.multiplier);
    Magazine(1000);
    hits.clear();
    // A fixed seed makes the draws repeatable, so the check that the lowest value turns up does
    // not depend on luck.
    Random::Seed(7);
    game.StepSeconds(3.0);
    const auto on = HitsOn(e);
    // Guards the loop below, which would pass without checking anything if no shot had landed.
    ASSERT_GE(on.size(), 10u);
    bool sawLow = false;
    for (const auto& h : on) {
      EXPECT_GE(h.IntDamage(), c.low);
      EXPECT_LE(h.IntDamage(), c.high);
      EXPECT_EQ(h.IsCrit, c.crit);
      EXPECT_TRUE(h.isNeedShowInfo);
      sawLow = sawLow || h.IntDamage() == c.low;
    }
    EXPECT_TRUE(sawLow) << "the lower bound is reachable";
  }
}

TEST_F(PlayerAIMTest, TheFireRateIsTheShotReloadPlusASmallPause) {
  Place({-0.8f, -1.0f, 0.0f});
  HoldvaneGameManager::AutoShooting = true;
  Numbers(1, 2, 0.0f, 1.0f, 0.25f);
  Magazine(1000);
  game.StepSeconds(0.1);
  shots.clear();
  // Read after the warm-up, since shots fired in those first 0.1 s have already taken rounds from
  // the magazine.
  const int loaded = PlayerStats::CurrentBulletCount;
  game.StepSeconds(3.0);
  // A shot every 0.26 to 0.30 s, give or take a frame of 1/30 s.
  EXPECT_GE(shots.size(), 9u);
  // Three seconds hold 3 / 0.30 = 10 shots at the slowest and 3 / 0.26, about 11.5, at the
  // fastest. The bounds of 9 and 12 leave some slack for frames.
  EXPECT_LE(shots.size(), 12u);
  EXPECT_EQ(PlayerStats::CurrentBulletCount, loaded - static_cast<int>(shots.size())) << "a round a shot";
}

TEST_F(PlayerAIMTest, AnEmptyMagazineReloadsFromTheSupplyAndWaitsTheReloadTime) {
  Place({-0.8f, -1.0f, 0.0f});
  HoldvaneGameManager::AutoShooting = true;
  Numbers(1, 2, 0.0f, 1.0f, 0.05f);
  PlayerStats::ReloadTime = 1.0f;
  Magazine(3);
  int reloads = 0;
  Gun()->Reload.Add(static_cast<const void*>(this), [&reloads] { ++reloads; });
  shots.clear();
  game.StepSeconds(0.5);
  EXPECT_EQ(shots.size(), 3u) << "the magazine ran dry";
  EXPECT_EQ(reloads, 1);
  // Loading has two parts: the rounds are counted in as the reload starts, while a separate timer
  // holds back fire. The count alone therefore does not tell whether the gun may shoot.
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 3) << "the rounds are in at once";
  EXPECT_FALSE(Gun()->AmmoIsLoaded());
  const std::size_t before = shots.size();
  // The magazine empties shortly after the start, so the reload of one second is still running at
  // the 1.0 s mark and has ended by 1.7 s.
  game.StepSeconds(0.5);
  EXPECT_EQ(shots.size(), before) << "no shot while the reload lasts";
  game.StepSeconds(0.7);
  EXPECT_GT(shots.size(), before);
  // The handler refers to the local counter, so it has to go before the test returns.
  Gun()->Reload.Remove(this);
}

TEST_F(PlayerAIMTest, SwitchingAmmunitionReturnsTheLoadedRoundsToTheirSupply) {
  PlayerStats::BulletCount = 10;
  PlayerStats::ReloadTime = 0.5f;
  auto first = std::make_shared<PlayerAmmo>();
  first->ItemType = ItemType::ExplosiveAmmo;
  first->BulletsCount = 20;
  auto second = std::make_shared<PlayerAmmo>();
  second->ItemType = ItemType::IncendiaryAmmo;
  second->BulletsCount = 4;
  PlayerEquipment::SetCurrent(first);
  PlayerStats::CurAmmoType = first->ItemType;
  // Sets up a magazine of 10 holding 5 rounds of the first kind, with 20 more in reserve.
  // Switching should give 20 + 5 = 25 back to the first supply and load the 4 rounds the second
  // one has.
  PlayerStats::CurrentBulletCount = 5;

  Gun()->LoadAmmo(second, false);
  EXPECT_EQ(first->BulletsCount, 25) << "the 5 left in the magazine went back";
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 4) << "what the second supply had";
  EXPECT_EQ(second->BulletsCount, 0);
  EXPECT_EQ(PlayerEquipment::CurrentAmmo, second);
  EXPECT_EQ(PlayerStats::CurAmmoType, ItemType::IncendiaryAmmo);
  EXPECT_FALSE(Gun()->AmmoIsLoaded());

  // Reloading the same kind from an empty reserve keeps what is loaded.
  Gun()->LoadAmmo(second, false);
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 4);

  // A supply with nothing left only says so.
  PlayerStats::CurrentBulletCount = 0;
  // Outlasts the 0.5 s reload begun by the earlier load; otherwise its timer could still be
  // running and AmmoIsLoaded below would say nothing about the empty supply.
  game.StepSeconds(0.6);
  int noBullets = 0;
  Gun()->OnNoBullets.Add(static_cast<const void*>(this), [&noBullets] { ++noBullets; });
  Gun()->LoadAmmo(second, false);
  EXPECT_EQ(noBullets, 1);
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 0);
  EXPECT_TRUE(Gun()->AmmoIsLoaded()) << "no reload timer without rounds";
  Gun()->OnNoBullets.Remove(this);

  // The standard supply is infinite: always a full magazine.
  Gun()->LoadAmmo(PlayerEquipment::_standartAmmo, false);
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 10);
  EXPECT_EQ(PlayerEquipment::CurrentAmmo, PlayerEquipment::_standartAmmo);
}

TEST_F(PlayerAIMTest, AutomaticAimShootsTheNearestEnemyInRangeOnly) {
  HoldvaneGameManager::AutoShooting = true;
  Numbers(5, 6, 0.0f, 1.0f);
  Magazine(0);
  Enemy* far = Place({2.5f, -1.0f, 0.0f});  // more than 4 units from the shoulder
  game.StepSeconds(1.0);
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(aim->hasTarget);
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 0) << "no reload starts while nothing is in range";
  // With no target the aim must leave the arm at its starting angle rather than follow the enemy
  // that is out of range.
  EXPECT_FLOAT_EQ(aim->angle, 0.0f) << "the arm did not move";

  Magazine(100);
  Enemy* middle = Place({0.2f, -1.0f, 0.0f});
  Enemy* nearest = Place({-0.9f, -1.0f, 0.0f});
  game.StepSeconds(1.5);
  EXPECT_TRUE(aim->hasTarget);
  EXPECT_GE(HitsOn(nearest).size(), 3u);
  // A shot at a bone that passes the nearest body may fly on into the one behind it.
  EXPECT_GT(HitsOn(nearest).size(), 2 * HitsOn(middle).size());
  EXPECT_TRUE(HitsOn(far).empty());
  ASSERT_FALSE(shots.empty());
  // Not every shot has to name the nearest enemy: the middle one is placed first, and Place steps
  // a frame, so the gun may already have fired at it.
  int atNearest = 0;
  for (const auto& s : shots) {
    if (s.Enemy.Get() == nearest) {
      ++atNearest;
      EXPECT_EQ(s.GO.Get(), nearest->gameObject());
    }
  }
  EXPECT_GE(atNearest, 3);
}

TEST_F(PlayerAIMTest, APressOnTheInterfaceNeitherAimsNorFires) {
  Numbers(5, 6, 0.0f, 1.0f);
  Magazine(100);
  Enemy* e = Place({-0.6f, -0.5f, 0.0f});
  RectTransform* canvas = Ui::CreateCanvas("Blocker", 50);
  Image* cover = Ui::CreateImage("Cover", canvas, Color{0.0f, 0.0f, 0.0f, 0.2f});
  // Anchors in opposite corners with a zero size delta stretch the cover over the whole canvas, so
  // the press lands on it wherever the enemy stands.
  cover->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  cover->rectTransform()->SetSizeDelta({0.0f, 0.0f});
  const Vector2 at = Screen(e->transform()->position() + Vector3{0.0f, 0.5f, 0.0f});
  const float angleBefore = aim->angle;
  // Script times are absolute, so the clock is read just before the script is played.
  const double t = Time::realtimeAsDouble;
  Input::Play(InputScript().Press(t + 0.05, at).Release(t + 0.6, at));
  game.StepSeconds(0.8);
  EXPECT_TRUE(shots.empty());
  EXPECT_TRUE(hits.empty());
  EXPECT_FLOAT_EQ(aim->angle, angleBefore);

  // Repeats the same press with the cover switched off. This shows that the cover was what stopped
  // the shot, and not a bad position or an enemy out of reach.
  cover->gameObject()->SetActive(false);
  const double t2 = Time::realtimeAsDouble;
  Input::Play(InputScript().Press(t2 + 0.05, at).Release(t2 + 0.6, at));
  game.StepSeconds(0.8);
  EXPECT_FALSE(shots.empty()) << "the same press outside the interface fires";
  EXPECT_FALSE(HitsOn(e).empty());
  EXPECT_NE(aim->angle, angleBefore);
}

// Two thumbs: a finger holding fire on the field goes on firing while another presses a button;
// a tap that begins and ends inside one frame still fires once.
TEST_F(PlayerAIMTest, AFireFingerAndAButtonFingerWorkAtOnceAndAnInstantTapFires) {
  Numbers(5, 6, 0.0f, 1.0f);
  Magazine(100);
  Enemy* e = Place({-0.6f, -0.5f, 0.0f});
  RectTransform* canvas = Ui::CreateCanvas("Buttons", 50);
  Button* button = Ui::CreateButton("Corner", canvas, "Corner");
  RectTransform* place = button->gameObject()->GetComponent<RectTransform>();
  place->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  place->SetAnchoredPosition({-200.0f, 150.0f});
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  game.StepFrames(1);
  // The layout has to be computed before the corners are read, or they would not reflect the
  // anchors and position just set.
  UiSystem::UpdateLayout();
  Vector3 corners[4];
  place->GetWorldCorners(corners);
  // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre of the button.
  const Vector2 onButton =
      UiSystem::CanvasWorldToScreen({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
  const Vector2 at = Screen(e->transform()->position() + Vector3{0.0f, 0.5f, 0.0f});

  const double t = Time::realtimeAsDouble;
  InputScript script;
  // The first finger holds from 0.05 s to 1.0 s. Both taps of the second, at 0.3 s and 0.6 s, fall
  // inside that hold, and the later one has no duration at all.
  script.AsFinger(1).Press(t + 0.05, at).Release(t + 1.0, at);
  script.AsFinger(2).Tap(t + 0.3, onButton, 0.1).Tap(t + 0.6, onButton, 0.0);
  Input::Play(script);
  std::size_t shotsBefore = 0;
  // Stops before the first button tap at 0.3 s, so the shots counted here come from the fire
  // finger alone.
  game.StepSeconds(0.25);
  shotsBefore = shots.size();
  EXPECT_GT(shotsBefore, 0u);
  game.StepSeconds(0.75);
  EXPECT_EQ(clicks, 2) << "the button finger's taps are clicks while the fire finger holds";
  EXPECT_GT(shots.size(), shotsBefore + 2) << "the fire finger fires on while the other taps";
  EXPECT_EQ(HitsOn(e).size(), shots.size()) << "every shot went where the fire finger is, none at the button";
  // Lets the release at 1.0 s take effect before the count is frozen; the next 0.3 s must then add
  // nothing.
  game.StepSeconds(0.3);
  const std::size_t held = shots.size();
  game.StepSeconds(0.3);
  EXPECT_EQ(shots.size(), held) << "no more shots once the finger lifts";

  Input::Play(InputScript().AsFinger(3).Tap(Time::realtimeAsDouble + 0.01, at, 0.0));
  game.StepSeconds(0.3);
  EXPECT_EQ(shots.size(), held + 1) << "a 0 ms tap on the field fires one shot";
}

TEST_F(PlayerAIMTest, ShotsKillAnEnemyInTheRealScene) {
  HoldvaneGameManager::AutoShooting = true;
  // Uses the equipped weapon's own numbers instead of invented ones, so the kill depends on real
  // damage against 60 hit points.
  PlayerStats::SetStats(*Player::I()->equipedWeapon);
  Enemy* e = Place({-0.7f, -1.0f, 0.0f}, 60);
  // The enemy is destroyed when it dies. A Ref can be asked whether its object still lives, while
  // the plain pointer would dangle.
  Ref<Enemy> alive = e;
  const bool died = StepUntil([&] { return !alive.IsAlive(); }, 30.0);
  EXPECT_TRUE(died) << "the pistol's shots brought it down";
  EXPECT_FALSE(shots.empty());
}
}  // namespace

namespace {
TEST_F(PlayerAIMTest, EveryWeaponTemplatePutsItsOwnGunInTheHand) {
  Player* p = Player::I();
  ASSERT_NE(p, nullptr);
  GameObject* hand = p->weaponPos.Get();
  ASSERT_NE(hand, nullptr);
  // Relies on ItemType values 0 to 8 being weapons. Placing another kind among them would make the
  // cast to WeaponData fail.
  for (int k = 0; k < 9; ++k) {
    const auto type = static_cast<ItemType>(k);
    SCOPED_TRACE(k);
    auto equipment = std::make_shared<InventoryEquipment>();
    equipment->Weapon = WeaponItem::Create(type, ItemQuality::common, 1, true);
    RangeWeapon* gun = p->InstallWeapon(equipment);
    ASSERT_NE(gun, nullptr);
    const auto* data = dynamic_cast<const WeaponData*>(equipment->Weapon->GetData());
    ASSERT_NE(data, nullptr);
    // No frame is stepped after the installation, so the old gun must leave the hand at once; two
    // children here would mean its removal was put off.
    EXPECT_EQ(hand->transform()->childCount(), 1) << "the old gun is gone";
    EXPECT_EQ(gun->gameObject()->name(), data->titleName);
    EXPECT_EQ(gun->_semiAutomatic, data->SemiAutomatic);
    EXPECT_EQ(gun->rifle, data->Gun.rifle);
    EXPECT_EQ(aim->Weapon.Get(), gun);
    ASSERT_NE(gun->GunPoint.Get(), nullptr);
    EXPECT_GT(gun->GunPoint->transform()->localPosition().x, 0.0f) << "the muzzle is ahead of the grip";
    EXPECT_EQ(PlayerStats::BulletCount, equipment->Weapon->Stats.bulletCount) << "the run's numbers follow the weapon";
  }
}

TEST_F(PlayerAIMTest, TheFirstMagazineIsLoadedWithoutTheReloadReaction) {
  EXPECT_EQ(Gun()->Reload.Count(), 1u) << "the player's reaction alone, attached after the first load";
  // Shows that the first load did happen, so the single handler above is not explained by a
  // magazine that was never filled.
  EXPECT_GT(PlayerStats::CurrentBulletCount, 0);
}
}  // namespace

namespace {
TEST_F(PlayerAIMTest, TheTesterKeySwitchesAutomaticAiming) {
  // A tester's key: the battle has it with --debug.
  DebugHelper::Activated = true;
  Build();
  game.StepFrames(1);
  // The key keeps working after the flag is lowered, as the taps below show. Lowering it before
  // the first assertion keeps the static flag from reaching other tests even if this one stops
  // early.
  DebugHelper::Activated = false;
  ASSERT_FALSE(HoldvaneGameManager::AutoShooting);
  const double t = Time::realtimeAsDouble;
  Input::Play(InputScript().KeyTap(t + 0.05, KeyCode::A, 0.05).KeyTap(t + 0.3, KeyCode::A, 0.05));
  // Ends between the two taps, at 0.05 s and 0.3 s, so the first switch is seen before the second
  // undoes it.
  game.StepSeconds(0.2);
  EXPECT_TRUE(HoldvaneGameManager::AutoShooting);
  game.StepSeconds(0.3);
  EXPECT_FALSE(HoldvaneGameManager::AutoShooting);
}
}  // namespace
