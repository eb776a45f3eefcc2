/*
 * Keeps a limited number of dummies in the scene: a routine started in OnStart tries to spawn one
 * at once and again after each interval. The limit rests on Alive, which first drops vanished
 * dummies from the list and then counts the rest.
 */
#include "game/showcase/MenuEnemySpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/math/Vector3.h"

int MenuEnemySpawner::Alive() const {
  dummies_.erase(std::remove_if(dummies_.begin(), dummies_.end(),
                                [](const Ref<GameObject>& d) { return !d.IsAlive() || d->IsDestroyed(); }),
                 dummies_.end());
  return static_cast<int>(dummies_.size());
}

void MenuEnemySpawner::OnStart() { StartRoutine(Spawn()); }

Routine MenuEnemySpawner::Spawn() {
  while (true) {
    if (Alive() < maxAlive) SpawnOne();
    co_await WaitSeconds(kInterval);
  }
}

void MenuEnemySpawner::SpawnOne() {
  const GameObject* a = spawnpoint1.Get();
  const GameObject* b = spawnpoint2.Get();
  // With the template or a marker gone, this round is skipped and the routine tries again at the
  // next one.
  if (!prefab || a == nullptr || b == nullptr) return;
  const Vector3 p1 = a->transform()->position();
  const Vector3 p2 = b->transform()->position();
  // Range gets its bounds sorted, so the markers may stand in either order.
  const float x = Random::Range(std::min(p1.x, p2.x), std::max(p1.x, p2.x));
  const float y = Random::Range(std::min(p1.y, p2.y), std::max(p1.y, p2.y));
  if (GameObject* dummy = prefab.Instantiate(Vector3{x, y, 0.0f}, 0.0f)) dummies_.push_back(dummy);
}
