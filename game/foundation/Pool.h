/*
 * Keeps reusable copies in an idle queue and an active list, both made of references that read as
 * null once their object is destroyed. The constructor fills the queue; GetFromPool takes from its
 * front and builds another copy only when no live one is left, so the pool has no upper size.
 * Return and ReturnAll switch copies off and put them back in the queue. Create is where every
 * copy is built, numbered and filed, using the builder held by PoolPrefab.
 */
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/Log.h"

// What a Pool copies: a named builder of one object whose root carries a T. Made from a
// resource template or from a function (a row built in code).
template <class T>
class PoolPrefab {
 public:
  using Build = std::function<GameObject*(Transform* parent)>;
  PoolPrefab() = default;
  // Implicit, so a Template can be passed straight to a Pool. An empty template leaves build_
  // empty too: the prefab then tests false and Instantiate gives null. The lambda holds its own
  // copy of the template.
  PoolPrefab(Template prefab)  // NOLINT(google-explicit-constructor)
      : name_(prefab ? prefab.Name() : std::string()),
        build_(prefab ? Build([prefab](Transform* parent) { return prefab.Instantiate(parent); }) : Build()) {}
  PoolPrefab(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

  explicit operator bool() const { return static_cast<bool>(build_); }
  const std::string& name() const { return name_; }
  GameObject* Instantiate(Transform* parent) const { return build_ ? build_(parent) : nullptr; }

 private:
  std::string name_;
  Build build_;
};

// A small pool of interface elements owned by one component: copies are handed out with
// GetFromPool and come back only when the owner returns them. Copies live under the root.
template <class T>
class Pool {
 public:
  Pool() = default;
  Pool(PoolPrefab<T> prefab, Transform* root, int preCrateCount)
      : _prefab(std::move(prefab)), _root(root != nullptr ? Ref<GameObject>(root->gameObject()) : Ref<GameObject>()) {
    // The name is set before the loop because Create puts it in its error messages. The prefab
    // parameter has been moved from by now, so the body reads _prefab.
    _poolName = "Pool - " + _prefab.name();
    const Vector3 at = root != nullptr ? root->position() : Vector3{};
    for (int i = 0; i < preCrateCount; ++i) Create(_prefab, root, at, 0.0f, true);
  }

  const std::vector<Ref<T>>& GetActive() const { return _activeList; }

  T* GetFromPool() {
    Transform* root = Root();
    return GetFromPool(root != nullptr ? root->position() : Vector3{}, 0.0f);
  }

  // A reused object keeps its last position and rotation; the caller places it.
  T* GetFromPool(Vector3 position, float rotation) {
    // Oldest idle copy first. Each pass removes one reference, dead or alive, so the loop ends and
    // dead ones are never met again.
    while (!_pool.empty()) {
      Ref<T> ref = _pool.front();
      _pool.pop_front();
      T* obj = ref.Get();
      if (obj == nullptr) continue;  // destroyed with its parent meanwhile
      _activeList.push_back(ref);
      obj->gameObject()->SetActive(true);
      Log::Warning(_poolName + " GetFromPool " + obj->gameObject()->name());
      return obj;
    }
    return Create(_prefab, Root(), position, rotation, false);
  }

  void Return(T* obj) {
    if (obj == nullptr) {
      Console::Error("obj == null");
      return;
    }
    obj->gameObject()->SetActive(false);
    const Ref<T> ref(obj);
    // A copy returned twice must be queued once; two entries would let two later GetFromPool calls
    // hand the same object to different callers.
    if (std::find(_pool.begin(), _pool.end(), ref) == _pool.end()) _pool.push_back(ref);
    _activeList.erase(std::remove(_activeList.begin(), _activeList.end(), ref), _activeList.end());
  }

  // The active list is left intact during the loop, so the logged index is the copy's place in it.
  // References to destroyed objects are not queued, and the final clear drops them.
  void ReturnAll() {
    for (std::size_t i = 0; i < _activeList.size(); ++i) {
      T* obj = _activeList[i].Get();
      if (obj == nullptr) {
        Console::Error("obj == null");
        continue;
      }
      Log::Info(fmt::format("{0})/{1} Return to pool {2}", i, obj->gameObject()->name(), _poolName));
      obj->gameObject()->SetActive(false);
      _pool.push_back(_activeList[i]);
    }
    _activeList.clear();
  }

  T* Create(const PoolPrefab<T>& prefab, Transform* root, Vector3 position, float rotation, bool enqueue) {
    GameObject* copy = prefab.Instantiate(root);
    if (copy == nullptr) {
      Console::Error(_poolName + ": the template made no object");
      return nullptr;
    }
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    _allCreatedCount += 1;
    // The count rises first, so numbering starts at 1: the third copy of a prefab named "Row"
    // becomes "Row: 3".
    copy->SetName(fmt::format("{0}: {1}", prefab.name(), _allCreatedCount));
    T* obj = copy->GetComponent<T>();
    if (obj == nullptr) {
      Console::Error(_poolName + ": the template's object has no component of the pooled kind");
      // The object is switched off and filed in neither list, so it cannot be handed out later.
      copy->SetActive(false);
      return nullptr;
    }
    // Pre-made copies go to the idle queue switched off; a copy made on demand goes straight to
    // the active list switched on.
    if (enqueue) {
      _pool.push_back(obj);
      copy->SetActive(false);
    } else {
      _activeList.push_back(obj);
      copy->SetActive(true);
    }
    return obj;
  }

  int CreatedCount() const { return _allCreatedCount; }
  std::size_t IdleCount() const { return _pool.size(); }
  const std::string& Name() const { return _poolName; }

 private:
  Transform* Root() const {
    GameObject* root = _root.Get();
    return root != nullptr ? root->transform() : nullptr;
  }

  std::deque<Ref<T>> _pool;
  std::vector<Ref<T>> _activeList;
  PoolPrefab<T> _prefab;
  Ref<GameObject> _root;
  int _allCreatedCount = 0;
  std::string _poolName;
};
