/*
 * Tests the muscle that turns a body part toward its bone on three levels: the bare angle formula,
 * one physical body, and a whole figure of eleven muscles driven by key input. The figure tests
 * call Build first, because the figure pointer is null until the scene has loaded. They then step
 * the headless game so that time, input and physics advance, and read muscle forces, kick counts
 * and pelvis height. The last test finds the same figure in a scene loaded by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/showcase/MenuShowcase.h"
#include "game/showcase/RaglingController.h"
#include "tests/support/HeadlessGame.h"

namespace {
constexpr int kGroundLayer = 8;
// The ground box is 3 high and centred 1.5 below this value, so its upper face lies exactly here
// and heights can be measured from it.
constexpr float kGroundTop = -1.0f;

TEST(MuscleTest, TurnsAShareOfTheShortWayRound) {
  struct Case {
    float rest, rotation, force, seconds, expected;
  };
  // The share turned is force times seconds, here 10 x 0.02 = 0.2. From 350 to 10 the short way is
  // +20, so the result is 350 + 4 = 354. Results are not wrapped: 720 becomes 738, and a rest
  // angle of 300 is reached from 0 as -60.
  const Case cases[] = {
      {350.0f, 0.0f, 10.0f, 0.02f, -2.0f},    // 350 degrees away: -10 times k, not +350
      {10.0f, 350.0f, 10.0f, 0.02f, 354.0f},  // across 0 the other way: +20 times k
      {180.0f, 0.0f, 10.0f, 0.02f, 36.0f},    // half a turn goes forward
      {90.0f, 720.0f, 10.0f, 0.02f, 738.0f},  // an unwrapped angle: still the short way
      {0.0f, -0.0001f, 10.0f, 0.02f, 0.0f},   // a hair below zero is a hair away
      {300.0f, 0.0f, 50.0f, 0.02f, -60.0f},   // force x time = 1: it snaps to the bone
      {300.0f, 0.0f, 400.0f, 0.02f, -60.0f},  // above 1 it still only snaps
      {300.0f, 40.0f, 0.0f, 0.02f, 40.0f},    // force 0: left where it hangs
      {300.0f, 40.0f, -5.0f, 0.02f, 40.0f},   // a negative strength does nothing either
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Muscle::Turn(c.rest, c.rotation, c.force, c.seconds), c.expected, 1e-3f)
        << "rest " << c.rest << " from " << c.rotation << " force " << c.force;
  }
}

// One free part following a bone: the muscle step on a real body.
class MuscleBodyTest : public ::testing::Test {
 protected:
  // Applies the muscle from FixedUpdate, so the turn follows the physics step and not the frame.
  struct Drive : Component {
    Muscle muscle;
    void FixedUpdate() override { muscle.ActivateMuscle(); }
  };
  // Gravity and angular drag are zero, so only the muscle and the given spin can turn the part.
  // The spin is set after loading because body is filled in by the scene callback.
  void Build(float boneAngle, float force, float spin) {
    game.LoadScene("Muscle", [=, this] {
      GameObject* part = GameObject::Create("Part");
      body = part->AddComponent<RigidBody2D>();
      body->SetGravityScale(0.0f);
      body->SetAngularDrag(0.0f);
      part->AddComponent<BoxCollider2D>(Vector2{0.1f, 0.5f});
      GameObject* bone = GameObject::Create("Bone");
      bone->transform()->SetRotation(boneAngle);
      drive = GameObject::Create("Drive")->AddComponent<Drive>();
      drive->muscle = Muscle{body, bone, 0.0f, force};
    });
    body->SetAngularVelocity(spin);
  }
  HeadlessGame game;
  RigidBody2D* body = nullptr;
  Drive* drive = nullptr;
};

TEST_F(MuscleBodyTest, ASnappingMuscleLandsOnTheBoneTheShortWay) {
  // Force 60 brings the share to 1 or more for a physics step of 1/60 s or longer, so one step is
  // enough to land.
  Build(-30.0f, 60.0f, 0.0f);
  game.frameSeconds = Time::fixedDeltaTime;
  game.StepFrames(2);  // the first frame only starts the clock
  EXPECT_NEAR(body->rotation(), -30.0f, 0.05f);
  EXPECT_NEAR(drive->muscle.restRotation, 330.0f, 1e-3f) << "the bone's angle is kept in [0, 360)";
}

TEST_F(MuscleBodyTest, AMuscleOfForceZeroLeavesThePartSwinging) {
  // 90 degrees a second for one second gives 90 degrees. The tolerance of 5 leaves room for about
  // 0.055 s of start-up.
  Build(0.0f, 0.0f, 90.0f);
  game.StepSeconds(1.0);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 0.5f);
  EXPECT_NEAR(body->rotation(), 90.0f, 5.0f);
}

class RaglingTest : public ::testing::Test {
 protected:
  void Build() {
    game.LoadScene("Ragling", [] {
      GameObject* ground = GameObject::Create("Ground");
      ground->SetLayer(kGroundLayer);
      ground->transform()->SetPosition({0.0f, kGroundTop - 1.5f, 0.0f});
      ground->AddComponent<BoxCollider2D>(Vector2{40.0f, 3.0f});
      MenuShowcase::Register();
      Resources::Load("Showcase/Ragling").Instantiate(Vector3{0.0f, kGroundTop, 0.0f}, 0.0f);
    });
    figure = World::FindObjectOfType<RaglingController>();
    ASSERT_NE(figure, nullptr);
    // Pelvis() takes the front of this list, so the count is checked before a test uses it.
    ASSERT_EQ(figure->muscles.size(), 11u);
  }
  // The first muscle stands for the pelvis, so the order of the figure's muscle list matters here.
  RigidBody2D* Pelvis() const { return figure->muscles.front().bone.Get(); }
  float PelvisHeight() const { return Pelvis()->position().y - kGroundTop; }
  // The script starts at the current real time; the caller has to step frames afterwards for the
  // key to go down and up.
  void Press(KeyCode key, double holdSeconds) {
    InputScript script;
    script.KeyTap(Time::realtimeAsDouble, key, holdSeconds);
    Input::Play(std::move(script));
  }

  HeadlessGame game;
  RaglingController* figure = nullptr;
};

TEST_F(RaglingTest, TheMusclesKeepItStandingAndAStunnedFigureStaysDownOnJ) {
  Build();
  game.StepSeconds(4.0);
  EXPECT_GT(PelvisHeight(), 0.45f) << "standing: the hips stay about half the figure up";
  EXPECT_NEAR(Pelvis()->rotation(), 0.0f, 5.0f);
  ASSERT_EQ(figure->armParts.size(), 4u) << "the four arm parts are found at the start";

  figure->Stun();
  for (const Muscle& m : figure->muscles) EXPECT_EQ(m.force, 0.0f);
  game.StepSeconds(3.0);
  EXPECT_LT(PelvisHeight(), 0.3f) << "limp, it falls";
  // J copies musclePower into the muscles. After the stun that power is 0, so the key cannot lift
  // the figure.
  Press(KeyCode::J, 0.1);
  game.StepSeconds(3.0);
  EXPECT_EQ(figure->musclePower, 0);
  for (const Muscle& m : figure->muscles) EXPECT_EQ(m.force, 0.0f) << "J gives the muscles the power: none";
  EXPECT_LT(PelvisHeight(), 0.3f);
}

TEST_F(RaglingTest, ArmForceTouchesOnlyTheArmsAndJRestoresEveryMuscle) {
  Build();
  game.StepFrames(2);
  figure->SetForceToArms(3);
  for (const Muscle& m : figure->muscles) {
    // Arms are told apart by "Arm" in the object's name, so renaming those parts would break this
    // check.
    const bool arm = m.bone->gameObject()->name().find("Arm") != std::string::npos;
    if (arm) {
      EXPECT_EQ(m.force, 3.0f) << m.bone->gameObject()->name();
    } else {
      EXPECT_NE(m.force, 3.0f) << m.bone->gameObject()->name();
    }
  }
  // With no stun before it, the same key gives 100 to arms and other parts alike.
  Press(KeyCode::J, 0.05);
  game.StepFrames(4);
  for (const Muscle& m : figure->muscles) EXPECT_EQ(m.force, 100.0f) << m.bone->gameObject()->name();
}

TEST_F(RaglingTest, HoldingDStartsAStepPairEveryMoveDelay) {
  // Kick times are only known to the frame, so frames are 5 ms long; the tolerance of 0.011 s
  // below is just over two of them.
  game.frameSeconds = 0.005;
  Build();
  figure->moveDelay = 0.25f;
  game.StepSeconds(0.5);
  const float startX = Pelvis()->position().x;
  Press(KeyCode::D, 1.0);
  std::vector<double> kicks;
  const double start = Time::timeAsDouble;
  // 1.3 s outlasts the hold of 1 s, so the second kick of the last pair, at about 0.835 s, is
  // caught, and so is a pair that starts too late.
  while (Time::timeAsDouble - start < 1.3) {
    const int before = figure->impulseSets;
    game.StepFrames(1);
    // The counter may rise by more than one in a frame; each kick then gets the same time.
    for (int i = before; i < figure->impulseSets; ++i) kicks.push_back(Time::timeAsDouble);
  }
  // Held for one second: pairs start at about 0, 0.25, 0.5 and 0.75 s.
  ASSERT_EQ(kicks.size(), 8u);
  // Even entries open a pair and odd ones close it: entries 0 and 1 are about 0.085 s apart,
  // entries 0 and 2 about 0.25 s.
  for (std::size_t i = 0; i + 1 < kicks.size(); i += 2) {
    EXPECT_NEAR(kicks[i + 1] - kicks[i], 0.085, 0.011) << "the two kicks of pair " << i / 2;
    if (i >= 2) {
      EXPECT_NEAR(kicks[i] - kicks[i - 2], 0.25, 0.011) << "pair " << i / 2;
    }
  }
  EXPECT_EQ(figure->direction, 1);
  EXPECT_EQ(figure->animator->GetInteger("Dir"), 1);
  game.StepSeconds(1.0);
  EXPECT_GT(Pelvis()->position().x, startX + 0.05f) << "the kicks walk it to the right";
  EXPECT_GT(PelvisHeight(), 0.4f) << "and it is still on its feet";

  Press(KeyCode::A, 0.1);
  game.StepSeconds(0.3);
  EXPECT_EQ(figure->direction, -1);
  EXPECT_EQ(figure->animator->GetInteger("Dir"), -1);
}
TEST(RaglingSceneTest, TheTestSceneHasTheFigureStandingInFrontOfTheWall) {
  HeadlessGame game;
  ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
  game.StepSeconds(2.0);
  const RaglingController* figure = World::FindObjectOfType<RaglingController>();
  ASSERT_NE(figure, nullptr);
  EXPECT_GT(figure->muscles.front().bone->position().y - kGroundTop, 0.45f);
}
}  // namespace
