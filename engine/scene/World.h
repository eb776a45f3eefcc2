#pragma once

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

// The engine's book-keeping of live components: creation batches, pending starts, the
// update order, destroy requests and the memory of destroyed objects (freed at frame end).
// Each frame hook keeps its own list of the components that run it now (their class
// overrides it, they have started and are enabled on an active object), in execution order
// then creation order, so a pass touches only what runs.
class World {
 public:
  static void BeginBatch();
  static void EndBatch();
  static bool InBatch();

  static void RunFixedUpdate();
  static void RunStarts();
  static void RunUpdate();
  static void RunPostUpdate();
  // Destroy requests (and delayed destroys that are due), then frees destroyed memory.
  static void EndOfFrame();
  static void FreeDestroyed();
  static void Reset();

  static void RequestDestroy(GameObject* object, double delaySeconds);
  static void RequestDestroy(Component* component);
  static void DestroyNow(GameObject* object);
  static void DestroyNow(Component* component);

  static std::size_t ComponentCount();

  template <class T>
  static T* FindObjectOfType() {
    for (const auto& scene : SceneManager::LoadedScenes()) {
      for (const auto& root : scene->roots) {
        if (T* found = root->template GetComponentInChildren<T>(false)) return found;
      }
    }
    return nullptr;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType() {
    std::vector<T*> result;
    for (const auto& scene : SceneManager::LoadedScenes()) {
      for (const auto& root : scene->roots) {
        auto part = root->template GetComponentsInChildren<T>(false);
        result.insert(result.end(), part.begin(), part.end());
      }
    }
    return result;
  }

  // Engine-internal lifecycle steps.
  static void Register(Component* c);
  static void Activate(Component* c);
  static void Deactivate(Component* c);
  static void Bury(std::unique_ptr<GameObject> object);
  static void Bury(std::unique_ptr<Component> component);

 private:
  // Puts the component on, or takes it off, each hook list to match its state.
  static void Relist(Component* c);
  static void MarkDestroyed(Component* c);
  static void DisableSubtree(GameObject* o);
  static void MarkAndDestroySubtree(GameObject* o);
  static void InvalidateSubtree(GameObject* o);
};

template <class T>
T* FindObjectOfType() {
  return World::FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return World::FindObjectsOfType<T>();
}

// RAII creation batch, as scene builders use it.
class CreationBatch {
 public:
  CreationBatch() { World::BeginBatch(); }
  ~CreationBatch() { World::EndBatch(); }
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;
};
