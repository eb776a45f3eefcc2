/*
 * Keeps the registry of scene builders and the list of loaded scenes, and carries out the changes
 * between them. LoadScene and UnloadSceneAsync only record a request; ProcessRequests runs the
 * unloads first and then the one pending load through LoadSceneNow, which tears down the old
 * scenes and calls the builder. Unload empties a scene and marks it unloading but leaves it in the
 * list, so its caller has to erase it afterwards. Scenes are passed around as integer handles
 * looked up by FindData, so a stale handle reads as invalid and never dangles.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {
struct SceneState {
  std::vector<std::unique_ptr<SceneData>> scenes;
  // Scene that new objects go to. 0 matches no scene, since nextHandle starts at 1.
  int activeHandle = 0;
  // Empty means no load is requested; a later request overwrites an earlier one.
  std::string pendingLoad;
  bool loading = false;              // LoadSceneNow is running
  SceneData* tearingDown = nullptr;  // the scene Unload is destroying
  // Holds handles, not pointers, so a scene that went away before its turn is simply not found.
  // The flag is shared with the AsyncOperation given to the caller.
  std::vector<std::pair<int, std::shared_ptr<bool>>> pendingUnloads;
};
ServiceState<SceneState> state("SceneManager");

// Registrations, not state: the builders stay registered through a reset.
SceneManager::Registrations builders;
// Scene handles stay unique for the whole process: a Scene kept across a reset never
// names a newer scene.
int nextHandle = 1;
}  // namespace

// Defined here because destroying the roots needs the full GameObject type, which Scene.h only
// declares.
SceneData::SceneData() = default;
SceneData::~SceneData() = default;

bool Scene::IsValid() const { return SceneManager::FindData(handle_) != nullptr; }

std::string Scene::name() const {
  SceneData* data = SceneManager::FindData(handle_);
  return data != nullptr ? data->name : std::string();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> result;
  if (SceneData* data = SceneManager::FindData(handle_)) {
    for (const auto& root : data->roots) result.push_back(root.get());
  }
  return result;
}

// Registering a known name swaps its builder in place, so names stay unique and keep their order.
void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders) {
    if (n == name) {
      b = std::move(builder);
      return;
    }
  }
  builders.emplace_back(name, std::move(builder));
}

bool SceneManager::HasScene(const std::string& name) {
  return std::any_of(builders.begin(), builders.end(), [&](const auto& p) { return p.first == name; });
}

std::vector<std::string> SceneManager::RegisteredScenes() {
  std::vector<std::string> names;
  for (const auto& p : builders) names.push_back(p.first);
  return names;
}

void SceneManager::UnregisterScene(const std::string& name) {
  builders.erase(std::remove_if(builders.begin(), builders.end(), [&](const auto& p) { return p.first == name; }),
                 builders.end());
}

SceneManager::Registrations SceneManager::SavedRegistrations() { return builders; }
void SceneManager::RestoreRegistrations(Registrations saved) { builders = std::move(saved); }
bool SceneManager::IsLoadPending() { return !state->pendingLoad.empty(); }
const std::vector<std::unique_ptr<SceneData>>& SceneManager::LoadedScenes() { return state->scenes; }

// An unknown name is refused here and leaves any earlier request standing.
void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  state->pendingLoad = name;
}

// Skips scenes being unloaded, so a handle turns invalid as soon as teardown starts, before the
// scene leaves the list.
SceneData* SceneManager::FindData(int handle) {
  for (const auto& s : state->scenes) {
    if (s->handle == handle && !s->unloading) return s.get();
  }
  return nullptr;
}

// Made on first use and never set active here, so ordinary new objects do not end up in it.
SceneData* SceneManager::KeepScene() {
  for (const auto& s : state->scenes) {
    if (s->keepAcrossScenes) return s.get();
  }
  auto scene = std::make_unique<SceneData>();
  scene->handle = nextHandle++;
  scene->name = "KeepAcrossScenes";
  scene->keepAcrossScenes = true;
  state->scenes.push_back(std::move(scene));
  return state->scenes.back().get();
}

SceneData* SceneManager::ActiveSceneData() {
  // Objects made by teardown hooks belong to the scene going away and are destroyed with it.
  if (state->tearingDown != nullptr) return state->tearingDown;
  if (SceneData* active = FindData(state->activeHandle)) return active;
  // Objects made before any scene exists go to an untitled scene, as in every editor.
  for (const auto& s : state->scenes) {
    if (!s->keepAcrossScenes && !s->unloading) {
      state->activeHandle = s->handle;
      return s.get();
    }
  }
  return FindData(CreateScene("Untitled").handle());
}

Scene SceneManager::CreateScene(const std::string& name) {
  auto scene = std::make_unique<SceneData>();
  scene->handle = nextHandle++;
  scene->name = name;
  const int handle = scene->handle;
  state->scenes.push_back(std::move(scene));
  // The new scene becomes active only when no live scene is; otherwise the active one stays.
  if (FindData(state->activeHandle) == nullptr) state->activeHandle = handle;
  return Scene(handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
  SceneData* data = FindData(scene.handle());
  if (data == nullptr || data->keepAcrossScenes) return false;
  state->activeHandle = data->handle;
  return true;
}

Scene SceneManager::GetActiveScene() {
  SceneData* data = FindData(state->activeHandle);
  return data != nullptr ? Scene(data->handle) : Scene();
}

std::string SceneManager::ActiveSceneName() { return GetActiveScene().name(); }

int SceneManager::sceneCount() {
  return static_cast<int>(std::count_if(state->scenes.begin(), state->scenes.end(),
                                        [](const auto& s) { return !s->keepAcrossScenes && !s->unloading; }));
}

// Counts with the same filter as sceneCount, so valid indices run from 0 to sceneCount() - 1 even
// when the kept scene sits among the others. Other indices give an invalid Scene.
Scene SceneManager::GetSceneAt(int index) {
  int i = 0;
  for (const auto& s : state->scenes) {
    if (s->keepAcrossScenes || s->unloading) continue;
    if (i++ == index) return Scene(s->handle);
  }
  return Scene();
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene scene) {
  auto done = std::make_shared<bool>(false);
  SceneData* data = FindData(scene.handle());
  if (data == nullptr || data->keepAcrossScenes) {
    Console::Error("UnloadSceneAsync: the scene is not loaded");
    *done = true;
    return AsyncOperation(done);
  }
  // Asking twice for the same scene is harmless: the second entry finds nothing to unload and is
  // still marked done.
  state->pendingUnloads.emplace_back(data->handle, done);
  return AsyncOperation(done);
}

void SceneManager::MoveToScene(GameObject* object, SceneData* scene) {
  SceneData* from = object->scene_;
  // Only roots are owned by a scene; a child is owned by its parent and can't be moved on its own.
  if (from == scene || from == nullptr || object->parent_ != nullptr) return;
  auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& p) { return p.get() == object; });
  if (it == from->roots.end()) return;
  // Ownership is taken out before the erase, which would otherwise delete the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots.erase(it);
  scene->roots.push_back(std::move(owned));
  object->SetSceneRecursive(scene);
}

void SceneManager::Unload(SceneData* scene) {
  // Roots are destroyed last-made first, so late objects let go of earlier ones. Objects
  // made by the teardown hooks land in this scene too and go with it (KeepAcrossScenes
  // moves one out).
  SceneData* outer = state->tearingDown;
  state->tearingDown = scene;
  scene->unloading = true;
  const std::size_t built = scene->roots.size();
  std::size_t destroyed = 0;
  while (!scene->roots.empty()) {
    GameObject* root = scene->roots.back().get();
    DestroyImmediate(root);
    // Destruction may already have taken the root out of the list, so it is buried and popped only
    // if it is still last.
    if (!scene->roots.empty() && scene->roots.back().get() == root) {
      World::Bury(std::move(scene->roots.back()));
      scene->roots.pop_back();
    }
    ++destroyed;
  }
  state->tearingDown = outer;
  // With 3 roots at the start and one more made by a hook, 4 are destroyed, and 4 > 3 gives the
  // warning.
  if (destroyed > built) {
    Console::Warning("Objects made while scene '" + scene->name + "' was unloading were destroyed with it");
  }
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto it = std::find_if(builders.begin(), builders.end(), [&](const auto& p) { return p.first == name; });
  if (it == builders.end()) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  if (state->loading || state->tearingDown != nullptr) {
    Console::Warning("Scene '" + name + "' will be loaded at the end of the frame: another scene change is under way");
    state->pendingLoad = name;
    return true;
  }
  // Cleared by the destructor, so an exception from a builder can't leave later loads deferred for
  // good.
  struct LoadingFlag {
    LoadingFlag() { state->loading = true; }
    ~LoadingFlag() { state->loading = false; }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
  } loadingFlag;
  Builder builder = it->second;  // a copy: the builder may register scenes
  // Compared after teardown to tell a request made by the hooks from one that was already waiting.
  const std::string requestedBefore = state->pendingLoad;
  // By index: teardown hooks may add scenes.
  for (std::size_t i = 0; i < state->scenes.size(); ++i) {
    // The pointer survives growth of the list, because each SceneData is allocated separately.
    SceneData* s = state->scenes[i].get();
    if (!s->keepAcrossScenes && !s->unloading) Unload(s);
  }
  if (state->pendingLoad != requestedBefore) {
    // The load under way wins over loads asked for by the old scene's teardown.
    Console::Warning("Scene '" + state->pendingLoad + "' was asked for while scene '" + name +
                     "' replaced the loaded ones: not loaded");
    state->pendingLoad = requestedBefore;
  }
  // Erased only after the loop, so indices stay steady while hooks run.
  state->scenes.erase(
      std::remove_if(state->scenes.begin(), state->scenes.end(), [](const auto& s) { return s->unloading; }),
      state->scenes.end());
  state->activeHandle = CreateScene(name).handle();
  {
    CreationBatch batch;
    builder();
  }
  return true;
}

void SceneManager::ProcessRequests() {
  if (!state->pendingUnloads.empty()) {
    // The list is moved out first: a hook may request another unload, which would invalidate this
    // loop's iterators. Such a request waits for the next call.
    auto unloads = std::move(state->pendingUnloads);
    state->pendingUnloads.clear();
    for (auto& [handle, done] : unloads) {
      // Looked up at its turn, since a hook run by an earlier unload may have changed the scenes.
      if (SceneData* data = FindData(handle)) Unload(data);
      *done = true;
    }
    state->scenes.erase(
        std::remove_if(state->scenes.begin(), state->scenes.end(), [](const auto& s) { return s->unloading; }),
        state->scenes.end());
    // If the active scene was unloaded, the first remaining ordinary scene takes over, or 0 when
    // there is none.
    if (FindData(state->activeHandle) == nullptr) {
      state->activeHandle = 0;
      for (const auto& s : state->scenes) {
        if (!s->keepAcrossScenes) {
          state->activeHandle = s->handle;
          break;
        }
      }
    }
  }
  if (!state->pendingLoad.empty()) {
    const std::string name = std::move(state->pendingLoad);
    // Cleared before loading, so a load requested by the builder is kept for the next call and
    // this one does not repeat.
    state->pendingLoad.clear();
    LoadSceneNow(name);
  }
}

// Unlike a load, this also takes down the kept scene. Waiting unloads are marked done so that
// nobody polls them forever.
void SceneManager::UnloadAll() {
  state->pendingLoad.clear();
  for (auto& [handle, done] : state->pendingUnloads) *done = true;
  state->pendingUnloads.clear();
  for (std::size_t i = 0; i < state->scenes.size(); ++i) Unload(state->scenes[i].get());  // hooks may add scenes
  state->scenes.clear();
  state->activeHandle = 0;
  // Cleared again because teardown hooks may have requested a load.
  state->pendingLoad.clear();
}
