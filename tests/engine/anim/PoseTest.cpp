/*
 * Checks static poses, alone and together with a running animator. A pose sets bone angles and
 * positions on a figure once, whereas an animator writes clip values on top of a base in each
 * step. The second test covers where the two meet: applying a pose also replaces that base,
 * whether the animator is detached or running.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"
#include "engine/core/Console.h"
#include "tests/engine/anim/AnimTestFigure.h"
#include "tests/support/HeadlessGame.h"

namespace {

TEST(PoseTest, AppliesAnglesAndPositionsByNameOrPathAndReportsMissingBones) {
  HeadlessGame game;
  game.LoadScene("S", [] {});
  GameObject* figure = MakeStickFigure();
  Transform* pelvis = figure->transform()->Find("Pelvis");
  Transform* arm = pelvis->Find("Chest")->Find("UpperArmFront");
  Transform* leg = pelvis->Find("UpperLegBack");
  // The pose does not mention this bone, so the unusual angle must still be there afterwards.
  leg->SetLocalRotation(-7.0f);

  ConsoleCapture capture;
  auto pose = Pose::FromJson(nlohmann::json::parse(R"({"name": "Rifle", "bones": {
      "Pelvis/Chest/UpperArmFront": {"angle": 85},
      "Pelvis": {"position": [0.05, 0.45]},
      "Tail": {"angle": 3},
      "Head": {"angle": "up"}}})"),
                             "Poses/Rifle.json");
  ASSERT_NE(pose, nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Poses/Rifle.json: bones.Head.angle"));
  // Only the arm and the pelvis count. Tail has no bone on this figure, and the angle of Head was
  // already rejected while the JSON was read.
  EXPECT_EQ(pose->ApplyTo(figure), 2);
  EXPECT_FLOAT_EQ(arm->localRotation(), 85.0f);
  EXPECT_FLOAT_EQ(pelvis->localPosition().x, 0.05f);
  EXPECT_FLOAT_EQ(pelvis->localPosition().y, 0.45f);
  EXPECT_FLOAT_EQ(pelvis->localRotation(), 0.0f);  // only what the pose names changes
  EXPECT_FLOAT_EQ(leg->localRotation(), -7.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Tail\""));

  // A name without a bone is left out of the capture, so one entry remains for two names. It holds
  // the angle the pose has just set.
  const Pose captured = Pose::Capture(figure, {"UpperArmFront", "Nope"});
  ASSERT_EQ(captured.entries().size(), 1u);
  EXPECT_FLOAT_EQ(*captured.entries()[0].angle, 85.0f);
}

TEST(PoseTest, AStandUpPoseBecomesTheBaseThatClipsPlayOn) {
  HeadlessGame game;
  game.LoadScene("S", [] {});
  GameObject* figure = MakeStickFigure("Player");
  Transform* arm = figure->transform()->Find("Pelvis")->Find("Chest")->Find("UpperArmFront");
  auto controller = std::make_shared<AnimatorController>("Player");
  controller->AddTrigger("Shoot");
  controller->AddState("Idle",
                       ClipFromJson(R"({"length": 1, "loop": true, "bones": {"UpperArmFront": {"angle": [[0, 5]]}}})"));
  controller->AddState("Death", ClipFromJson(R"({"length": 1, "bones": {"UpperArmFront": {"angle": [[0, 120]]}}})"));
  Animator* animator = figure->AddComponent<Animator>(controller);
  animator->Play("Death");
  animator->Advance(0.1f);
  EXPECT_FLOAT_EQ(arm->localRotation(), 120.0f);

  // The revive: detach, apply the weapon's pose, re-attach.
  auto remembered = animator->controller();
  // The controller is taken off before the pose is applied, so that Death cannot write its 120
  // over the new angle.
  animator->SetController(nullptr);
  Pose pistol("Pistol");
  pistol.Set("UpperArmFront", 80.0f);
  pistol.ApplyTo(figure);
  EXPECT_FLOAT_EQ(arm->localRotation(), 80.0f);
  // Attaching starts the controller again at Idle, its first state, and not at Death, where it was
  // left.
  animator->SetController(remembered);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(arm->localRotation(), 85.0f);  // the pose plus the idle clip

  // A pose applied while the animator runs takes effect on the next frame too.
  pistol.Set("UpperArmFront", 60.0f);
  pistol.ApplyTo(figure);
  animator->Advance(0.1f);
  // 60 from the new pose plus 5 from the clip. The pose replaces the old base of 80 and is not
  // added to it.
  EXPECT_FLOAT_EQ(arm->localRotation(), 65.0f);
}

}  // namespace
