/*
 * Checks when scene changes take effect and what survives them. Requested loads and unloads wait
 * for the end of the frame, so the tests look at the state before and after stepping one frame.
 * Scenes are known by name, and a name that was not registered must leave the running scene
 * untouched.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(SceneManagerTest, LoadReplacesEverythingButKeptObjectsAndLastRequestWins) {
  HeadlessGame game;
  SceneManager::RegisterScene("A", [] { GameObject::Create("fromA"); });
  SceneManager::RegisterScene("B", [] { GameObject::Create("fromB"); });
  SceneManager::RegisterScene("C", [] { GameObject::Create("fromC"); });
  SceneManager::LoadSceneNow("A");
  GameObject* kept = GameObject::Create("kept");
  // Exempts the object from the replacement below; "fromA" in the same scene is the counterpart
  // that must go.
  KeepAcrossScenes(kept);
  Ref<GameObject> fromA(GameObject::Find("fromA"));

  SceneManager::LoadScene("B");
  // Replaces the pending request for "B", whose builder then does not run at all: "fromB" is not
  // found later.
  SceneManager::LoadScene("C");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A") << "loads wait for the end of the frame";
  game.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "C");
  EXPECT_FALSE(fromA);
  EXPECT_EQ(GameObject::Find("fromB"), nullptr);
  EXPECT_NE(GameObject::Find("fromC"), nullptr);
  EXPECT_EQ(GameObject::Find("kept"), kept);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST(SceneManagerTest, UnknownSceneIsAnErrorAndNothingChanges) {
  HeadlessGame game;
  game.LoadScene("A", [] { GameObject::Create("fromA"); });
  ConsoleCapture capture;
  SceneManager::LoadScene("Nope");
  game.StepFrames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
}

TEST(SceneManagerTest, CreateSceneSetActiveAndUnloadAsync) {
  HeadlessGame game;
  game.LoadScene("A", [] { GameObject::Create("fromA"); });
  Scene old = SceneManager::GetActiveScene();
  Scene fresh = SceneManager::CreateScene("Fresh");
  // The old scene gives up its active role first, so "inFresh" is made in the new one and the
  // unload leaves an active scene behind.
  ASSERT_TRUE(SceneManager::SetActiveScene(fresh));
  GameObject::Create("inFresh");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Fresh");
  AsyncOperation op = SceneManager::UnloadSceneAsync(old);
  EXPECT_FALSE(op.isDone());
  game.StepFrames(1);
  EXPECT_TRUE(op.isDone());
  // The handle outlives its scene and must say so.
  EXPECT_FALSE(old.IsValid());
  EXPECT_EQ(GameObject::Find("fromA"), nullptr);
  EXPECT_NE(GameObject::Find("inFresh"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}
}  // namespace
