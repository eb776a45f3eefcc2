/*
 * Keeps the registry of named scene builders and the list of loaded scenes, and changes scenes by
 * destroying their root objects and running a builder. LoadScene and UnloadSceneAsync only note a
 * request; ProcessRequests later carries out the unloads first and then the load. Scene values
 * hold just an integer, which FindData turns into the owned SceneData, so they read as invalid
 * once teardown of their scene begins. Teardown can run code that calls back in here, so the loops
 * and flags below allow for lists that grow and requests that arrive halfway through.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// Defined here because Scene.h only declares GameObject, and destroying the roots needs its full
// type.
SceneData::SceneData() = default;
SceneData::~SceneData() = default;

bool Scene::IsValid() const { return SceneManager::FindData(handle_) != nullptr; }

std::string Scene::name() const {
  SceneData* data = SceneManager::FindData(handle_);
  return data != nullptr ? data->name : std::string();
}

// A snapshot of plain pointers: the scene keeps ownership, and later changes to its roots do not
// show in the result.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> result;
  if (SceneData* data = SceneManager::FindData(handle_)) {
    for (const auto& root : data->roots) result.push_back(root.get());
  }
  return result;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders_) {
    if (n == name) {
      // Registering a name again swaps the builder in place, so the name keeps its position in the
      // order.
      b = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(name, std::move(builder));
}

bool SceneManager::HasScene(const std::string& name) {
  return std::any_of(builders_.begin(), builders_.end(), [&](const auto& p) { return p.first == name; });
}

std::vector<std::string> SceneManager::RegisteredScenes() {
  std::vector<std::string> names;
  for (const auto& p : builders_) names.push_back(p.first);
  return names;
}

void SceneManager::UnregisterScene(const std::string& name) {
  builders_.erase(std::remove_if(builders_.begin(), builders_.end(), [&](const auto& p) { return p.first == name; }),
                  builders_.end());
}

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  // There is one slot, so a later request overwrites an earlier one. LoadSceneNow looks the name
  // up again, since it may be unregistered before then.
  pendingLoad_ = name;
}

SceneData* SceneManager::FindData(int handle) {
  for (const auto& s : scenes_) {
    // A scene under teardown is hidden although its SceneData still exists. Handles are given out
    // from 1, so the default handle 0 finds nothing.
    if (s->handle == handle && !s->unloading) return s.get();
  }
  return nullptr;
}

// Made on first use and then found by its flag, not by its name.
SceneData* SceneManager::KeepScene() {
  for (const auto& s : scenes_) {
    if (s->keepAcrossScenes) return s.get();
  }
  auto scene = std::make_unique<SceneData>();
  scene->handle = nextHandle_++;
  scene->name = "KeepAcrossScenes";
  scene->keepAcrossScenes = true;
  scenes_.push_back(std::move(scene));
  return scenes_.back().get();
}

SceneData* SceneManager::ActiveSceneData() {
  // Objects made by teardown hooks belong to the scene going away and are destroyed with it.
  if (tearingDown_ != nullptr) return tearingDown_;
  if (SceneData* active = FindData(activeHandle_)) return active;
  // Objects made before any scene exists go to an untitled scene, as in every editor.
  for (const auto& s : scenes_) {
    if (!s->keepAcrossScenes && !s->unloading) {
      activeHandle_ = s->handle;
      return s.get();
    }
  }
  // CreateScene also makes the new scene active here, because the active handle resolves to
  // nothing at this point.
  return FindData(CreateScene("Untitled").handle());
}

Scene SceneManager::CreateScene(const std::string& name) {
  auto scene = std::make_unique<SceneData>();
  scene->handle = nextHandle_++;
  scene->name = name;
  // Read before the move, which leaves the local pointer empty.
  const int handle = scene->handle;
  scenes_.push_back(std::move(scene));
  // An additional scene leaves a live active scene alone; it takes over only when there is none.
  if (FindData(activeHandle_) == nullptr) activeHandle_ = handle;
  return Scene(handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
  SceneData* data = FindData(scene.handle());
  if (data == nullptr || data->keepAcrossScenes) return false;
  activeHandle_ = data->handle;
  return true;
}

// Unlike ActiveSceneData, this creates nothing: with no live active scene it returns an invalid
// Scene.
Scene SceneManager::GetActiveScene() {
  SceneData* data = FindData(activeHandle_);
  return data != nullptr ? Scene(data->handle) : Scene();
}

std::string SceneManager::ActiveSceneName() { return GetActiveScene().name(); }

int SceneManager::sceneCount() {
  return static_cast<int>(std::count_if(scenes_.begin(), scenes_.end(),
                                        [](const auto& s) { return !s->keepAcrossScenes && !s->unloading; }));
}

Scene SceneManager::GetSceneAt(int index) {
  int i = 0;
  for (const auto& s : scenes_) {
    if (s->keepAcrossScenes || s->unloading) continue;
    // Only ordinary scenes advance the count: with the kept scene first and two others after it,
    // index 1 gives the third entry. A negative or too large index falls through to an invalid
    // Scene.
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
  // The request and the returned operation share one flag, so setting it in ProcessRequests is
  // what the caller sees.
  pendingUnloads_.emplace_back(data->handle, done);
  return AsyncOperation(done);
}

void SceneManager::MoveToScene(GameObject* object, SceneData* scene) {
  SceneData* from = object->scene_;
  // Only roots can move, since a child is owned by its parent's list and not by the scene.
  if (from == scene || from == nullptr || object->parent_ != nullptr) return;
  auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& p) { return p.get() == object; });
  if (it == from->roots.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots.erase(it);
  scene->roots.push_back(std::move(owned));
  object->SetSceneRecursive(scene);
}

void SceneManager::Unload(SceneData* scene) {
  // Roots are destroyed last-made first, so late objects let go of earlier ones. Objects
  // made by the teardown hooks land in this scene too and go with it (KeepAcrossScenes
  // moves one out).
  SceneData* outer = tearingDown_;
  // The previous value is put back at the end, so a teardown started inside another one returns to
  // the outer scene.
  tearingDown_ = scene;
  scene->unloading = true;
  const std::size_t built = scene->roots.size();
  std::size_t destroyed = 0;
  while (!scene->roots.empty()) {
    GameObject* root = scene->roots.back().get();
    DestroyImmediate(root);
    // If the root is still last in the list, it is handed over and removed here; otherwise the
    // loop could keep meeting it and never finish. The comparison avoids burying a root that a
    // hook has just appended.
    if (!scene->roots.empty() && scene->roots.back().get() == root) {
      World::Bury(std::move(scene->roots.back()));
      scene->roots.pop_back();
    }
    ++destroyed;
  }
  tearingDown_ = outer;
  // With 3 roots at the start and one more made by a hook, 4 passes exceed 3 and the warning
  // appears.
  if (destroyed > built) {
    Console::Warning("Objects made while scene '" + scene->name + "' was unloading were destroyed with it");
  }
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto it = std::find_if(builders_.begin(), builders_.end(), [&](const auto& p) { return p.first == name; });
  if (it == builders_.end()) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  // Here true means the request was accepted, not that the scene is loaded. A request from the
  // builder stays for the next ProcessRequests, while one from the teardown below is dropped.
  if (loading_ || tearingDown_ != nullptr) {
    Console::Warning("Scene '" + name + "' will be loaded at the end of the frame: another scene change is under way");
    pendingLoad_ = name;
    return true;
  }
  // Cleared by a destructor so that the flag also resets if the builder throws.
  struct LoadingFlag {
    LoadingFlag() { loading_ = true; }
    ~LoadingFlag() { loading_ = false; }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
  } loadingFlag;
  Builder builder = it->second;  // a copy: the builder may register scenes
  const std::string requestedBefore = pendingLoad_;
  // By index: teardown hooks may add scenes.
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    // The vector may reallocate when a hook adds a scene, but the SceneData itself stays where it
    // is, so this pointer remains valid.
    SceneData* s = scenes_[i].get();
    if (!s->keepAcrossScenes && !s->unloading) Unload(s);
  }
  if (pendingLoad_ != requestedBefore) {
    // The load under way wins over loads asked for by the old scene's teardown.
    Console::Warning("Scene '" + pendingLoad_ + "' was asked for while scene '" + name +
                     "' replaced the loaded ones: not loaded");
    pendingLoad_ = requestedBefore;
  }
  // Unload only marks a scene; the entries go after the walk, so its indexes stay right.
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->unloading; }),
                scenes_.end());
  // Set before the builder runs, so that the objects it makes land in the new scene.
  activeHandle_ = CreateScene(name).handle();
  {
    CreationBatch batch;
    builder();
  }
  return true;
}

void SceneManager::ProcessRequests() {
  if (!pendingUnloads_.empty()) {
    // Taken out first, so a hook that asks for another unload adds to a fresh list, handled by the
    // next call, and does not disturb this loop.
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (auto& [handle, done] : unloads) {
      // The scene may be gone already, for example when its unload was asked for twice; the
      // operation still completes.
      if (SceneData* data = FindData(handle)) Unload(data);
      *done = true;
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->unloading; }),
                  scenes_.end());
    // If the active scene was among those unloaded, the first ordinary scene left takes over, or
    // none does.
    if (FindData(activeHandle_) == nullptr) {
      activeHandle_ = 0;
      for (const auto& s : scenes_) {
        if (!s->keepAcrossScenes) {
          activeHandle_ = s->handle;
          break;
        }
      }
    }
  }
  if (!pendingLoad_.empty()) {
    // Emptied before loading, so a request made by the builder survives until the next call. A
    // load asked for by the unload hooks above is picked up here in the same call.
    const std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    LoadSceneNow(name);
  }
}

void SceneManager::UnloadAll() {
  pendingLoad_.clear();
  for (auto& [handle, done] : pendingUnloads_) *done = true;
  pendingUnloads_.clear();
  // The kept scene goes too, unlike in LoadSceneNow.
  for (std::size_t i = 0; i < scenes_.size(); ++i) Unload(scenes_[i].get());  // hooks may add scenes
  scenes_.clear();
  activeHandle_ = 0;
  // Cleared again because teardown hooks may have asked for a load meanwhile.
  pendingLoad_.clear();
}
