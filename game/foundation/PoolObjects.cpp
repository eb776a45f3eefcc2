/*
 * Spawns, reuses and retires copies of templates, with one list of copies per template. The
 * prefabs and the static poolInstances run in parallel: a template's index is also the index of
 * its list. Take serves a request with the first inactive copy or makes a new one, and
 * ScheduleReturn then starts a routine that switches the copy off when its lifetime ends. There is
 * no separate idle list: a copy is free when its own active flag is off. Copies that must follow a
 * parent are also entered in updateData, which Update walks every frame.
 */
#include "game/foundation/PoolObjects.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "game/foundation/CashEny.h"
#include "game/foundation/Refs.h"

PoolObjects* PoolObjects::Live() {
  PoolObjects* pool = instance.Get();
  if (pool == nullptr) Console::Error("PoolObjects: no object pool in the scene; nothing is spawned");
  return pool;
}

// The lists are static and outlive a scene, so those of the previous pool are dropped before new
// ones are built. One list is pushed per template, in the order of prefabs: with 3 templates and
// an initCount of 8, lists 0 to 2 hold 8 copies each.
void PoolObjects::OnStart() {
  instance = this;
  poolInstances.clear();
  updateData.clear();
  for (const Template& prefab : prefabs) {
    auto list = std::make_shared<PoolableHelper::PoolList>();
    for (int i = 0; i < initCount; ++i) MakeCopy(prefab, transform(), list, false);
    poolInstances.push_back(list);
  }
}

GameObject* PoolObjects::MakeCopy(const Template& prefab, Transform* parent,
                                  const std::shared_ptr<PoolableHelper::PoolList>& list, bool active) {
  GameObject* copy = prefab ? prefab.Instantiate(parent) : nullptr;
  if (copy == nullptr) {
    // An empty template still takes a slot, so the pool keeps handing out something.
    copy = GameObject::Create(prefab ? prefab.Name() : std::string("Empty"), parent);
  }
  if (!active) copy->SetActive(false);
  // The helper shares ownership of the list, so it can still remove its copy from it after
  // poolInstances has been cleared.
  copy->AddComponent<PoolableHelper>()->poolWithThisObject = list;
  list->push_back(copy);
  return copy;
}

GameObject* PoolObjects::GetObject(const Template& prefab, Transform* parent) {
  return Take(prefab, parent, nullptr, 0.0f);
}

GameObject* PoolObjects::Take(const Template& prefab, Transform* parent, const Vector3* position, float angleZ) {
  PoolObjects* pool = Live();
  if (pool == nullptr) return nullptr;
  // A null parent means the pool's own object, which is what callers get when they pass a root
  // that no longer exists.
  if (parent == nullptr) parent = pool->transform();
  // With a pose the copy is put in place before it is switched on, so what it does when
  // switched on (a particle burst) happens where it is spawned.
  auto activate = [&](GameObject* copy) {
    if (position != nullptr) {
      copy->transform()->SetParent(parent);
      copy->transform()->SetRotation(angleZ);
      copy->transform()->SetPosition(*position);
      copy->SetActive(true);
    } else {
      copy->SetActive(true);
      // Without a pose, the copy is switched on first and then moved under the parent.
      copy->transform()->SetParent(parent);
    }
    return copy;
  };
  auto found = std::find(pool->prefabs.begin(), pool->prefabs.end(), prefab);
  if (found != pool->prefabs.end()) {
    const auto index = static_cast<std::size_t>(found - pool->prefabs.begin());
    // Covers a template that has no list yet, for example one added to prefabs after OnStart; the
    // new slots are null until first used.
    if (index >= poolInstances.size()) poolInstances.resize(index + 1);
    auto& list = poolInstances[index];
    if (!list) list = std::make_shared<PoolableHelper::PoolList>();
    for (const Ref<GameObject>& ref : *list) {
      GameObject* copy = ref.Get();
      // activeSelf is the copy's own flag, so a copy that is merely hidden by an inactive parent
      // still counts as taken.
      if (copy != nullptr && !copy->activeSelf()) return activate(copy);
    }
    // With a position the new copy is made inactive, so that activate can place it before
    // switching it on; without one it can start active.
    return activate(pool->MakeCopy(prefab, parent, list, position == nullptr));
  }
  // An unknown template joins the pool.
  auto list = std::make_shared<PoolableHelper::PoolList>();
  GameObject* copy = pool->MakeCopy(prefab, parent, list, position == nullptr);
  // The list and its template are appended as a pair, so later requests for this template find it
  // by index and reuse the copy.
  poolInstances.push_back(list);
  pool->prefabs.push_back(prefab);
  return activate(copy);
}

GameObject* PoolObjects::GetObject(Poolable name, Transform* parent) {
  PoolObjects* pool = Live();
  if (pool == nullptr) return nullptr;
  // The value's name is matched against the templates' object names, and the first match wins.
  // Only templates already in the pool are looked at; nothing is loaded here.
  const std::string objectName = EnumName(name);
  for (const Template& prefab : pool->prefabs) {
    if (prefab && prefab.Name() == objectName) return GetObject(prefab, parent);
  }
  Console::Error("Префаб [" + objectName + "] не найден !");
  return nullptr;
}

GameObject* PoolObjects::Spawn(GameAsset asset, Transform* parent, Vector3 position, float angleZ, float time) {
  return Spawn(CashEny<Template, GameAsset>::Load(asset, "GameAsset"), parent, position, angleZ, time);
}

GameObject* PoolObjects::Spawn(const Template& prefab, Transform* parent, Vector3 position, float angleZ, float time) {
  GameObject* copy = Take(prefab, parent, &position, angleZ);
  if (copy == nullptr) return nullptr;
  // A copy from Take means Live found the pool, so instance can be used here without another
  // check.
  instance->ScheduleReturn(copy, time, false);
  return copy;
}

GameObject* PoolObjects::Spawn(GameAsset asset, Vector3 position, float angleZ, float time) {
  // The effects root may be gone after a scene change; the null parent then puts the copy under
  // the pool.
  GameObject* root = Refs::EffectsRoot.Get();
  return Spawn(asset, root != nullptr ? root->transform() : nullptr, position, angleZ, time);
}

GameObject* PoolObjects::Spawn(const Template& prefab, Vector3 position, float angleZ, float time) {
  GameObject* root = Refs::EffectsRoot.Get();
  return Spawn(prefab, root != nullptr ? root->transform() : nullptr, position, angleZ, time);
}

GameObject* PoolObjects::Spawn(Poolable name, Vector3 position, float lifetime) {
  PoolObjects* pool = Live();
  if (pool == nullptr) return nullptr;
  GameObject* copy = GetObject(name, pool->transform());
  if (copy == nullptr) return nullptr;
  copy->transform()->SetPosition(position);
  copy->SetActive(true);
  pool->ScheduleReturn(copy, lifetime, false);
  return copy;
}

GameObject* PoolObjects::Spawn(Poolable name, Transform* parent, Vector3 position, float lifetime) {
  PoolObjects* pool = Live();
  if (pool == nullptr) return nullptr;
  GameObject* copy = GetObject(name, pool->transform());
  if (copy == nullptr) return nullptr;
  copy->transform()->SetPosition(position);
  copy->SetActive(true);
  // The copy stays under the pool and is only tracked, so it takes the parent's position but not
  // its rotation, and destroying the parent does not destroy it.
  updateData.push_back({parent != nullptr ? Ref<GameObject>(parent->gameObject()) : Ref<GameObject>(), copy});
  pool->ScheduleReturn(copy, lifetime, true);
  return copy;
}

// Never makes a copy and never schedules a return: an unknown template or a list with no free copy
// leaves the scene unchanged.
void PoolObjects::ActivateIdle(const Template& prefab, Vector3 position) {
  PoolObjects* pool = Live();
  if (pool == nullptr) return;
  auto found = std::find(pool->prefabs.begin(), pool->prefabs.end(), prefab);
  if (found == pool->prefabs.end()) return;
  const auto index = static_cast<std::size_t>(found - pool->prefabs.begin());
  if (index >= poolInstances.size() || !poolInstances[index]) return;
  for (const Ref<GameObject>& ref : *poolInstances[index]) {
    GameObject* copy = ref.Get();
    if (copy != nullptr && !copy->activeSelf()) {
      copy->transform()->SetPosition(position);
      copy->SetActive(true);
      return;
    }
  }
}

void PoolObjects::Spawn(const Template& prefab, Vector3 position) { ActivateIdle(prefab, position); }

void PoolObjects::Spawn(const Template& prefab, Vector3 position, float delay) {
  if (PoolObjects* pool = Live()) pool->StartRoutine(pool->SpawnAfter(prefab, position, delay));
}

// The template is taken by value because the routine outlives the call that started it; a
// reference could dangle by the time the wait ends.
Routine PoolObjects::SpawnAfter(Template prefab, Vector3 position, float delay) {
  co_await WaitSeconds(delay);
  ActivateIdle(prefab, position);
}

void PoolObjects::ScheduleReturn(GameObject* copy, float seconds, bool tracked) {
  StartRoutine(ReturnAfter(copy, seconds, tracked));
}

Routine PoolObjects::ReturnAfter(Ref<GameObject> copy, float seconds, bool tracked) {
  co_await WaitSeconds(seconds);
  // The copy may have been destroyed during the wait, which the reference then shows as null.
  // Otherwise it is moved back under the pool, so it no longer depends on the parent it was
  // spawned under.
  if (GameObject* object = copy.Get()) {
    object->transform()->SetParent(transform());
    object->transform()->SetLocalPosition(Vector3{});
    object->SetActive(false);
  }
  // Done even when the copy is gone, so its tracking entry does not stay behind.
  if (tracked) {
    std::erase_if(updateData, [&](const TrackingToParent& entry) { return entry.poolable == copy; });
  }
}

void PoolObjects::Update() {
  for (auto& entry : updateData) {
    GameObject* parent = entry.parent.Get();
    GameObject* copy = entry.poolable.Get();
    // The entry is kept and skipped, not erased, since the return routine removes it later. The
    // flag limits the message to one per entry instead of one per frame.
    if (parent == nullptr || copy == nullptr) {
      if (!entry.reported) {
        entry.reported = true;
        Console::Error(std::string("PoolObjects: the ") + (copy == nullptr ? "tracked copy" : "parent it follows") +
                       " no longer exists; it is left where it is");
      }
      continue;
    }
    copy->transform()->SetPosition(parent->transform()->position());
  }
}

void PoolObjects::OnDisable() { updateData.clear(); }
