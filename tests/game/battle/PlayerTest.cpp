#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/UIEvents.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemTemplates.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponItem.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class PlayerTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(2);
    spawner()->gameObject()->SetActive(false);
    p = player();
    ASSERT_NE(p, nullptr);
  }
  void TearDown() override { ItemTemplates::Clear(); }

  // Puts a weapon of `kind` in the hand and waits for the stand-up pose to hand the bones back.
  void Hold(ItemType kind) {
    auto equipment = std::make_shared<InventoryEquipment>();
    equipment->Weapon = WeaponItem::Create(kind, ItemQuality::common, 1, true);
    ASSERT_NE(p->InstallWeapon(equipment), nullptr);
    game.StepSeconds(1.5);
    ASSERT_TRUE(p->animator->IsInState("Idle")) << p->animator->GetCurrentStateName();
  }
  // Whether a sound emitter is playing the clip of `sound` right now.
  static bool Sounding(Sound sound) {
    const auto clip = SoundManager::GetSound(sound);
    for (const AudioSource* a : World::FindObjectsOfType<AudioSource>()) {
      if (a->isPlaying() && a->clip == clip) return true;
    }
    return false;
  }
  void Quiet() { game.StepSeconds(1.0); }

  Player* p = nullptr;
};

// The reaction to a reload and to a shot follows the weapon's class: revolver-style guns,
// the pistol and the rifles each have their sounds and their animation.
TEST_F(PlayerTest, ReloadAndShotReactionsFollowTheWeaponsClass) {
  struct Case {
    ItemType kind;
    bool semiAutomatic;
    Sound reload;
    const char* reloadState;
    Sound shot;
    const char* shotState;
  };
  const Case cases[] = {
      {ItemType::Revolver, false, Sound::RevolverReload, "Reload", Sound::RevolverShot, "Shoot"},
      {ItemType::Pistol, true, Sound::PistolReload, "Reload", Sound::PistolShot, "Shoot"},
      {ItemType::Rifle, true, Sound::RiflReload, "Reload2", Sound::RifleShot, "Shoot2"},
      {ItemType::MK1, true, Sound::RiflReload, "Reload2", Sound::RifleShot, "Shoot2"},
      // A template named "Pistol" that is not semi-automatic reloads like a revolver; its shot
      // keeps the pistol's sound, which goes by the name alone.
      {ItemType::Pistol, false, Sound::RevolverReload, "Reload", Sound::PistolShot, "Shoot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.kind) + (c.semiAutomatic ? " semi-automatic" : " single action"));
    ItemTemplates::Clear();
    const auto* shipped = dynamic_cast<const WeaponData*>(ItemTemplates::Load(c.kind));
    ASSERT_NE(shipped, nullptr);
    if (shipped->SemiAutomatic != c.semiAutomatic) {
      auto altered = std::make_unique<WeaponData>(*shipped);
      altered->SemiAutomatic = c.semiAutomatic;
      ItemTemplates::Install(c.kind, std::move(altered));
    }
    Hold(c.kind);
    Quiet();

    p->ReloadWeapon();
    EXPECT_TRUE(Sounding(c.reload));
    game.StepFrames(2);
    EXPECT_TRUE(p->animator->IsInState(c.reloadState)) << p->animator->GetCurrentStateName();
    game.StepSeconds(PlayerStats::ReloadTime + 0.5);
    Quiet();

    p->PLayerAIM_OnShoot(PlayerAIM::OnShootEventArgs{});
    EXPECT_TRUE(Sounding(c.shot));
    game.StepFrames(2);
    EXPECT_TRUE(p->animator->IsInState(c.shotState)) << p->animator->GetCurrentStateName();
    Quiet();
  }
}

// `Player::I` finds the scene's player; a scene without one gets a copy of
// "Player/PlayerSurvivor" far above the stage, which stays the one returned.
TEST_F(PlayerTest, AScenesPlayerIsFoundAndASceneWithoutOneGetsTheSurvivor) {
  EXPECT_EQ(Player::I(), p);
  game.LoadScene("Bare", [] {});
  ASSERT_EQ(World::FindObjectOfType<Player>(), nullptr);
  Player* survivor = Player::I();
  ASSERT_NE(survivor, nullptr);
  EXPECT_NE(survivor, p);
  const Vector3 at = survivor->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_FLOAT_EQ(at.y, 25.0f);
  EXPECT_FLOAT_EQ(survivor->transform()->rotation(), 0.0f);
  EXPECT_NE(survivor->weaponPos.Get(), nullptr) << "a figure with its hand point";
  EXPECT_NE(survivor->animator.Get(), nullptr);
  EXPECT_EQ(Player::I(), survivor) << "made once";
  EXPECT_EQ(World::FindObjectsOfType<Player>().size(), 1u);
  game.StepFrames(3);
  EXPECT_EQ(Player::I(), survivor);
}
// One hit of any positive damage kills; hits on the fallen player report no second death.
// The level climbs to 60 and stops there, each step opening the perk choice.
TEST_F(PlayerTest, OneHitKillsOnceAndTheLevelStopsAtSixty) {
  ASSERT_EQ(p->health, 1);
  MyEventSystem::TriggerEvent(EventKey::AttackPlayer, 0);
  EXPECT_TRUE(p->isAlive) << "no damage, no death";
  MyEventSystem::TriggerEvent(EventKey::AttackPlayer, 1);
  EXPECT_FALSE(p->isAlive);
  MyEventSystem::TriggerEvent(EventKey::AttackPlayer, 3);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_TRUE(deaths[0]) << "a death in the fight is the first-death kind";
  EXPECT_TRUE(p->animator->GetBool("Death"));

  panels.clear();
  p->lvl = Player::MAX_LVL - 1;
  EXPECT_TRUE(p->LvlUp());
  EXPECT_EQ(p->lvl, Player::MAX_LVL);
  EXPECT_TRUE(gm()->lvlUp);
  EXPECT_FALSE(p->LvlUp());
  EXPECT_EQ(p->lvl, Player::MAX_LVL);
  EXPECT_FALSE(gm()->lvlUp);
  ASSERT_EQ(panels.size(), 1u) << "only the level gained opens the perk choice";
  EXPECT_EQ(panels[0].first, UIEvents::LevelUp);
}
}  // namespace
