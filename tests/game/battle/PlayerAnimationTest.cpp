/*
 * Checks that the player's animator really moves the figure: recoil and reload at the gun hand,
 * the fall and the rise after a death, and the stand-up pose of each weapon. SetUp builds the
 * scene, turns the spawner off, waits until the animator is idle and keeps the hand, head and
 * chest. The tests then call methods of Player directly, step time and compare bone positions and
 * angles. A state that plays without moving the bones therefore fails as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/BonePath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerStats.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/WeaponItem.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
// The real battle scene with its wave held back; the player's figure and its animator as built.
class PlayerAnimationTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(2);
    spawner()->gameObject()->SetActive(false);
    p = player();
    ASSERT_NE(p, nullptr);
    a = p->animator.Get();
    ASSERT_NE(a, nullptr);
    // The weapon's stand-up pose lets go of the bones for a moment; then the animator is back.
    game.StepSeconds(0.5);
    ASSERT_TRUE(a->controller());
    // The tests take their rest values from this pose, so a figure still in another state would
    // spoil every later comparison.
    ASSERT_TRUE(a->IsInState("Idle"));
    hand = p->weaponPos.Get();
    ASSERT_NE(hand, nullptr);
    head = BonePath::Find(p->gameObject(), "Head");
    chest = BonePath::Find(p->gameObject(), "Chest");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(chest, nullptr);
  }
  // Measured from the figure's own root, so it changes when the parts move and not when the whole
  // figure is shifted.
  float HeadHeight() const { return head->transform()->position().y - p->transform()->position().y; }

  Player* p = nullptr;
  Animator* a = nullptr;
  GameObject* hand = nullptr;
  GameObject* head = nullptr;
  GameObject* chest = nullptr;
};

TEST_F(PlayerAnimationTest, AShotKicksTheGunAndAReloadDipsItForTheWeaponsReloadTime) {
  const float restAngle = hand->transform()->localRotation();
  const Vector3 rest = hand->transform()->localPosition();
  const float restChest = chest->transform()->localRotation();

  // The handler is called with default arguments, which tests the reaction without a target or a
  // press.
  p->PLayerAIM_OnShoot(PlayerAIM::OnShootEventArgs{});
  game.StepFrames(2);
  // Either variant of the state is accepted, because the test does not fix which one plays.
  EXPECT_TRUE(a->IsInState("Shoot") || a->IsInState("Shoot2")) << a->GetCurrentStateName();
  EXPECT_GT(hand->transform()->localRotation(), restAngle + 3.0f) << "the muzzle kicks up";
  EXPECT_LT(hand->transform()->localPosition().x, rest.x) << "the gun jumps back";
  EXPECT_GT(chest->transform()->localRotation(), restChest) << "the torso takes the recoil";
  game.StepSeconds(0.5);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_NEAR(hand->transform()->localRotation(), restAngle, 1e-3f) << "and settles back";
  EXPECT_NEAR(hand->transform()->localPosition().y, rest.y, 1e-4f);

  PlayerStats::ReloadTime = 2.0f;
  p->ReloadWeapon();
  game.StepFrames(2);
  EXPECT_TRUE(a->IsInState("Reload") || a->IsInState("Reload2")) << a->GetCurrentStateName();
  // A reload time of 2 s gives a speed of 0.5; ReloadTime has to be set before ReloadWeapon is
  // called.
  EXPECT_FLOAT_EQ(a->GetFloat("ReloadSpeed"), 0.5f);
  game.StepSeconds(1.0);
  EXPECT_LT(hand->transform()->localPosition().y, rest.y - 0.1f) << "the arm is down, half way through";
  EXPECT_FALSE(a->IsInState("Idle")) << "a two-second reload still plays";
  // Together with the steps above this is about 2.4 s, just past the 2 s reload.
  game.StepSeconds(1.3);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_NEAR(hand->transform()->localPosition().y, rest.y, 1e-4f) << "the arm is back";
}

TEST_F(PlayerAnimationTest, DeathLeavesTheFigureDownAndAwakeBringsItUp) {
  const float standing = HeadHeight();
  EXPECT_GT(standing, 0.8f);

  p->PlayerDeath(false);
  game.StepSeconds(1.0);
  EXPECT_TRUE(a->IsInState("Death"));
  EXPECT_LT(HeadHeight(), 0.25f) << "the figure lies on the ground";
  EXPECT_GT(chest->transform()->rotation(), 60.0f) << "fallen backwards";
  EXPECT_FLOAT_EQ(p->transform()->localRotation(), 0.0f) << "the parts fall, not the whole figure";
  // A shot reported while the player lies dead must not lift the figure out of its pose.
  p->PLayerAIM_OnShoot(PlayerAIM::OnShootEventArgs{});
  game.StepSeconds(2.0);
  EXPECT_LT(HeadHeight(), 0.25f) << "and stays down";

  p->Awakining();
  game.StepFrames(1);
  EXPECT_LT(HeadHeight(), 0.25f) << "it rises, it does not pop up";
  bool rose = false;
  // Stops after 120 frames, 4 s at 30 a second, so a figure that never reaches Idle fails the
  // checks below instead of looping forever.
  for (int i = 0; i < 120 && !a->IsInState("Idle"); ++i) {
    if (a->IsInState("Awake")) {
      rose = true;
      // Checked while the clip plays: the flag has to be off before the figure is up.
      EXPECT_TRUE(a->GetBool("Death") == false);
    }
    game.StepFrames(1);
  }
  EXPECT_TRUE(rose) << "the stand-up clip played";
  game.StepSeconds(0.5);
  // Shoot is accepted too, because a shot was reported while the figure lay dead.
  EXPECT_TRUE(a->IsInState("Idle") || a->IsInState("Shoot"));
  EXPECT_NEAR(HeadHeight(), standing, 0.02f) << "standing again";
}
}  // namespace

namespace {
TEST_F(PlayerAnimationTest, EachWeaponsStandUpPoseShowsOnTheFiguresLimbs) {
  GameObject* armBack = BonePath::Find(p->gameObject(), "ArmBack");
  GameObject* legFront = BonePath::Find(p->gameObject(), "LegFront");
  ASSERT_NE(armBack, nullptr);
  ASSERT_NE(legFront, nullptr);
  struct Case {
    ItemType type;
    float armBack, legFront;  // the poses' back upper arm (turned the figure's way) and front thigh
  };
  // The rifle stands between two weapons with a thigh angle of 8, so a pose left over from it
  // would show as 14 on the revolver.
  const Case cases[] = {
      {ItemType::Pistol, 20.0f, 8.0f}, {ItemType::Rifle, 96.0f, 14.0f}, {ItemType::Revolver, 60.0f, 8.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto equipment = std::make_shared<InventoryEquipment>();
    equipment->Weapon = WeaponItem::Create(c.type, ItemQuality::common, 1, true);
    ASSERT_NE(p->InstallWeapon(equipment), nullptr);
    game.StepSeconds(0.5);
    // The angles are read only once the animator is idle again, which shows that the pose stays on
    // the limbs under the Idle state.
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_NEAR(armBack->transform()->localRotation(), c.armBack, 1e-3f);
    EXPECT_NEAR(legFront->transform()->localRotation(), c.legFront, 1e-3f);
    EXPECT_NEAR(chest->transform()->localRotation(), c.type == ItemType::Rifle ? 8.0f : 4.0f, 1e-3f);
  }
}
}  // namespace
