#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneManager.h"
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
  game.StepSeconds(0.3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "PhysicsDemo");
  game.StepSeconds(0.4);
  EXPECT_EQ(SceneManager::ActiveSceneName(), DemoLauncherScene::kName);
}
}  // namespace
