#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

class GameObject;

// Completion of an asynchronous scene operation; done at the end of the frame that carries it out.
class AsyncOperation {
 public:
  AsyncOperation() : done_(std::make_shared<bool>(true)) {}
  explicit AsyncOperation(std::shared_ptr<bool> done) : done_(std::move(done)) {}
  bool isDone() const { return *done_; }

 private:
  std::shared_ptr<bool> done_;
};

// Registered scene builders and the loaded scenes. Loads and unloads are requests carried
// out at the end of the frame; of several loads in one frame the last wins.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  static std::vector<std::string> RegisteredScenes();
  static void UnregisterScene(const std::string& name);
  // Every registration in order, to put back later (a test leaves the registry as it found it).
  using Registrations = std::vector<std::pair<std::string, Builder>>;
  static Registrations SavedRegistrations();
  static void RestoreRegistrations(Registrations saved);

  // Replaces every loaded scene (except kept objects) at the end of the frame.
  static void LoadScene(const std::string& name);
  // The same at once; for start-up and tests. Called while a load is under way (from a
  // builder or a teardown hook) it becomes a request for the end of the frame.
  static bool LoadSceneNow(const std::string& name);
  // An empty additional scene; new objects go to the active scene.
  static Scene CreateScene(const std::string& name);
  static bool SetActiveScene(Scene scene);
  static Scene GetActiveScene();
  static std::string ActiveSceneName();
  static AsyncOperation UnloadSceneAsync(Scene scene);
  static int sceneCount();  // loaded scenes, without the kept-objects scene
  static Scene GetSceneAt(int index);
  static bool IsLoadPending();

  // Engine-internal.
  static void ProcessRequests();
  static SceneData* ActiveSceneData();
  static SceneData* KeepScene();
  static const std::vector<std::unique_ptr<SceneData>>& LoadedScenes();
  static SceneData* FindData(int handle);
  static void UnloadAll();
  // Moves a root object (with its children) to another loaded scene.
  static void MoveToScene(GameObject* object, SceneData* scene);

 private:
  static void Unload(SceneData* scene);
};
