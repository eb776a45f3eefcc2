/*
 * Exercises loading of animation data from disk, once with the shipped stick figure assets and
 * once with files made to fail. The first test takes a controller through the library, puts it on
 * a figure and steps it by hand, so that parameters, transitions, clip events and bone angles are
 * checked as one chain. The second points the library's static root at a temporary folder and
 * checks that a failed load gives null plus a logged reason. Both read the log through a
 * ConsoleCapture that has to exist before the loads it watches.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "tests/engine/anim/AnimTestFigure.h"
#include "tests/support/HeadlessGame.h"

namespace {

TEST(AnimationLibraryTest, TheShippedEnemyControllerLoadsAndDrivesAStickFigure) {
  HeadlessGame game;  // nothing loaded yet
  ConsoleCapture capture;
  auto controller = AnimationLibrary::LoadController("StickEnemy");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(AnimationLibrary::LoadController("StickEnemy"), controller);  // cached
  for (const char* name : {"Speed", "Attack", "TackeDamage", "Eating"}) {
    EXPECT_GE(controller->FindParameter(name), 0) << name;
  }
  // A state whose clip could not be loaded would still be in the list with a null clip, so each
  // state is checked by name.
  for (const AnimatorState& s : controller->states()) EXPECT_NE(s.clip, nullptr) << s.name;
  for (const char* clip : {"StickFigure/Idle", "StickFigure/Walk", "StickFigure/Attack"}) {
    EXPECT_NE(AnimationLibrary::LoadClip(clip), nullptr) << clip;
  }

  game.LoadScene("S", [] {});
  GameObject* enemy = MakeStickFigure("Enemy");
  Transform* leg = enemy->transform()->Find("Pelvis")->Find("UpperLegFront");
  Animator* animator = enemy->AddComponent<Animator>(controller);
  std::vector<std::string> events;
  animator->AddEventListener([&](const std::string& e) { events.push_back(e); });
  animator->SetFloat("Speed", 1.0f);
  animator->Advance(0.0f);
  EXPECT_NEAR(leg->localRotation(), 25.0f, 1e-3f);  // walk: legs swing +-25 degrees
  // Swinging from +25 to -25 takes 0.4 s, so this step lands on the opposite extreme of the
  // stride.
  animator->Advance(0.4f);
  EXPECT_NEAR(leg->localRotation(), -25.0f, 1e-3f);

  animator->SetTrigger("Attack");
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
  // Together with the step above this plays 0.01 + 15/30 = 0.51 s, enough for the attack to end.
  // Strike must have fired exactly once by then, and Speed is still 1, so the figure goes back to
  // Walk.
  for (int i = 0; i < 15; ++i) animator->Advance(1.0f / 30.0f);
  EXPECT_EQ(events, std::vector<std::string>{"Strike"});
  EXPECT_EQ(animator->GetCurrentStateName(), "Walk");

  animator->SetTrigger("TackeDamage");
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Flinch");
  // Eating is set while Flinch still plays. After another 10/30 s the flinch is over and the
  // figure must have reached Eat.
  animator->SetBool("Eating", true);
  for (int i = 0; i < 10; ++i) animator->Advance(1.0f / 30.0f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Eat");

  // The standing pose puts a fallen figure back on its feet.
  enemy->transform()->Find("Pelvis")->SetLocalRotation(-90.0f);
  auto stand = AnimationLibrary::LoadPose("StickFigure/Stand");
  ASSERT_NE(stand, nullptr);
  // ApplyTo returns how many bones it changed, so 11 shows that the pose's names match the
  // figure's bones.
  EXPECT_EQ(stand->ApplyTo(enemy), 11);
  EXPECT_EQ(enemy->transform()->Find("Pelvis")->localRotation(), 0.0f);
  EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
}

TEST(AnimationLibraryTest, MissingDamagedOrUnsafeFilesLoadAsNullWithAReason) {
  const std::string root = ::testing::TempDir() + "anim_library_test";
  std::string error;
  ASSERT_TRUE(FileAccess::EnsureWritableFolder(root + "/Clips", error)) << error;
  ASSERT_TRUE(FileAccess::WriteTextAtomic(root + "/Clips/Broken.json", "{\"bones\": [", error));
  ASSERT_TRUE(FileAccess::WriteTextAtomic(
      root + "/Clips/Partial.json", R"({"bones": {"Chest": {"angel": [[0, 1]], "angle": [[0, 2], [1]]}}})", error));
  AnimationLibrary::SetRoot(root);
  ConsoleCapture capture;
  EXPECT_EQ(AnimationLibrary::LoadClip("Missing"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Missing.json"));
  EXPECT_EQ(AnimationLibrary::LoadClip("Broken"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not valid JSON"));
  // Broken.json does exist in Clips, so the error must be about the name itself, which tries to
  // leave the pose folder.
  EXPECT_EQ(AnimationLibrary::LoadPose("../Clips/Broken"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a path"));

  auto partial = AnimationLibrary::LoadClip("Partial");  // the good key loads, the rest is named
  ASSERT_NE(partial, nullptr);
  ASSERT_EQ(partial->tracks().size(), 1u);
  // Key 0, [0, 2], is kept and key 1, which lacks a value, is dropped. A curve with one key gives
  // 2 at time 0.
  EXPECT_EQ(partial->tracks()[0].curve.Evaluate(0.0f), 2.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Partial.json: bones.Chest.angel: unknown track"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Partial.json: bones.Chest.angle[1]: expected"));

  // Missing already failed above, so a second request must return null again without adding a log
  // line.
  const int before = static_cast<int>(capture.Lines().size());
  EXPECT_EQ(AnimationLibrary::LoadClip("Missing"), nullptr);  // reported once
  EXPECT_EQ(static_cast<int>(capture.Lines().size()), before);
  AnimationLibrary::SetRoot({});
}

}  // namespace
