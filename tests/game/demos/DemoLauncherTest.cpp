/*
 * Opens the demo launcher with scripted taps and keys, and checks its layout at three window
 * sizes. Both tests register the demo scenes, load the launcher into a HeadlessGame and step two
 * frames before they touch or measure anything.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/demos/DemoLauncherScene.h"
#include "game/demos/DemoScenes.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(DemoLauncherTest, OpensADemoAndEscapeComesBack) {
  RegisterDemoScenes();
  HeadlessGame game;
  SceneManager::LoadSceneNow(DemoLauncherScene::kName);
  game.StepFrames(2);
  const double t = Time::realtimeAsDouble;
  // The first card's button, at 1280x720 (the reference canvas scaled by two thirds).
  Input::Play(InputScript().Tap(t + 0.05, {200.0f, 550.0f}, 0.05).KeyTap(t + 0.5, KeyCode::Escape));
  // 0.3 seconds takes in the tap at 0.05 but not the Escape at 0.5; the 0.4 seconds stepped after
  // the first check go past it, to 0.7.
  game.StepSeconds(0.3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "PhysicsDemo");
  game.StepSeconds(0.4);
  EXPECT_EQ(SceneManager::ActiveSceneName(), DemoLauncherScene::kName);
}

TEST(DemoLauncherTest, CardsAndGunsStayOnScreenAtEveryAspect) {
  RegisterDemoScenes();
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2520, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    EngineSetup setup = HeadlessGame::TestSetup();
    setup.width = w;
    setup.height = h;
    HeadlessGame game(setup);
    SceneManager::LoadSceneNow(DemoLauncherScene::kName);
    game.StepFrames(2);
    for (const char* name : {"Ragdolls Card", "Sounds Card", "Revolver", "BrainOut", "Title"}) {
      GameObject* o = GameObject::Find(name);
      ASSERT_NE(o, nullptr) << name;
      Vector3 corners[4];
      o->GetComponent<RectTransform>()->GetWorldCorners(corners);
      // Corner 0 is held to the lower bounds and the opposite corner 2 to the upper ones, so the
      // pair covers the whole rectangle.
      EXPECT_GE(corners[0].x, 0.0f) << name;
      EXPECT_GE(corners[0].y, 0.0f) << name;
      EXPECT_LE(corners[2].x, static_cast<float>(w)) << name;
      EXPECT_LE(corners[2].y, static_cast<float>(h)) << name;
    }
  }
}
}  // namespace
