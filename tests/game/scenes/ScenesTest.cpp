#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Every scene the program can open builds and plays a second headless without an error line.
TEST(ScenesTest, EveryRegisteredSceneRunsWithoutErrors) {
  RegisterGameScenes();
  const auto names = SceneManager::RegisteredScenes();
  ASSERT_TRUE(SceneManager::HasScene(FirstSceneName()));
  for (const std::string& name : names) {
    HeadlessGame game;
    ConsoleCapture capture;
    ASSERT_TRUE(SceneManager::LoadSceneNow(name)) << name;
    game.StepFrames(30);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << name;
    EXPECT_EQ(SceneManager::ActiveSceneName(), name);
  }
}
}  // namespace

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/scenes/DemoLauncherScene.h"

namespace {
TEST(ScenesTest, LauncherOpensADemoAndEscapeComesBack) {
  RegisterGameScenes();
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
