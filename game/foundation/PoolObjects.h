#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/resources/Template.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/GameAsset.h"
#include "game/foundation/Poolable.h"
#include "game/foundation/PoolableHelper.h"

// The scene's pool of short-lived effects (blood, flashes, shells, fire, explosions),
// keyed by template. Copies are made up front; a spawned copy goes back to the pool by
// itself after the lifetime given at spawn. Idle copies are inactive under this object.
// The static operations act on the live pool; without one they do nothing and say so.
class PoolObjects : public Component {
 public:
  struct TrackingToParent {
    Ref<GameObject> parent;
    Ref<GameObject> poolable;
    bool reported = false;  // the loss of parent or copy was written to the console
  };

  std::vector<Template> prefabs;
  int initCount = 8;

  static inline Ref<PoolObjects> instance;
  static inline std::vector<std::shared_ptr<PoolableHelper::PoolList>> poolInstances;
  static inline std::vector<TrackingToParent> updateData;

  static GameObject* Spawn(GameAsset asset, Transform* parent, Vector3 position, float angleZ, float time);
  static GameObject* Spawn(const Template& prefab, Transform* parent, Vector3 position, float angleZ, float time);
  // Under Refs::EffectsRoot.
  static GameObject* Spawn(GameAsset asset, Vector3 position, float angleZ, float time);
  static GameObject* Spawn(const Template& prefab, Vector3 position, float angleZ, float time);
  static GameObject* Spawn(Poolable name, Vector3 position, float lifetime);
  // The copy follows the parent every frame until it returns.
  static GameObject* Spawn(Poolable name, Transform* parent, Vector3 position, float lifetime);
  // The first idle copy of a registered template, with no return; nothing when none is idle.
  static void Spawn(const Template& prefab, Vector3 position);
  static void Spawn(const Template& prefab, Vector3 position, float delay);

  static GameObject* GetObject(const Template& prefab, Transform* parent);
  static GameObject* GetObject(Poolable name, Transform* parent);

 protected:
  void OnStart() override;
  void Update() override;
  void OnDisable() override;

 private:
  static PoolObjects* Live();
  // An idle copy (or a new one) under the parent, switched on; with a position, placed and
  // turned before it is switched on.
  static GameObject* Take(const Template& prefab, Transform* parent, const Vector3* position, float angleZ);
  GameObject* MakeCopy(const Template& prefab, Transform* parent, const std::shared_ptr<PoolableHelper::PoolList>& list,
                       bool active);
  void ScheduleReturn(GameObject* copy, float seconds, bool tracked);
  Routine ReturnAfter(Ref<GameObject> copy, float seconds, bool tracked);
  Routine SpawnAfter(Template prefab, Vector3 position, float delay);
  static void ActivateIdle(const Template& prefab, Vector3 position);
};
