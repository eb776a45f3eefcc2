#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/demos/DemoScenes.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Every scene the program can open builds and plays a second headless without an error line.
TEST(ScenesTest, EveryRegisteredSceneRunsWithoutErrors) {
  RegisterGameScenes();
  RegisterDemoScenes();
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
