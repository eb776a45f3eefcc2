/*
 * Walks the battle manager's own enemy list in place, without copying it. The radius query is the
 * predicate query with a distance test, while the nearest search keeps its own loop.
 */
#include "game/battle/EnemyQueries.h"

#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Extensions.h"

namespace {
// The battle manager's list.
const std::vector<Ref<Enemy>>* ListedEnemies() {
  const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  return gm != nullptr ? &gm->Enemies : nullptr;
}

// Where a listed enemy stands; false when it is gone.
bool EnemyPosition(const Ref<Enemy>& enemy, Vector3& position) {
  const Component* component = enemy.As<Component>();
  if (component == nullptr) return false;
  position = component->transform()->position();
  return true;
}
}  // namespace

// The position plays no part here; the predicate alone chooses, and it is called only for enemies
// still alive. It must not add or remove listed enemies, since that would break the running loop.
std::vector<Ref<Enemy>> EnemyQueries::GetEnemies(Vector3 /*position*/,
                                                 const std::function<bool(const Ref<Enemy>&)>& predicate) {
  std::vector<Ref<Enemy>> result;
  if (const auto* enemies = ListedEnemies()) {
    for (const auto& ref : *enemies) {
      if (ref.IsAlive() && predicate(ref)) result.push_back(ref);
    }
  }
  return result;
}

std::vector<Ref<Enemy>> EnemyQueries::GetEnemies(Vector3 position, float radius) {
  return GetEnemies(position, [&](const Ref<Enemy>& e) {
    Vector3 at;
    // The comparison is strict: an enemy exactly at the radius is left out, and a radius of 0
    // finds none.
    return EnemyPosition(e, at) && Extensions::GetDistance(at, position) < radius;
  });
}

Ref<Enemy> EnemyQueries::GetEnemyNear(Vector3 position) {
  Ref<Enemy> best;
  float bestDistance = 0.0f;
  if (const auto* enemies = ListedEnemies()) {
    for (const auto& ref : *enemies) {
      Vector3 at;
      if (!EnemyPosition(ref, at)) continue;
      const float d = Extensions::GetDistance(at, position);
      // The first enemy found is taken whatever its distance, so the starting 0 is never compared.
      // On a tie the earlier one in the list stays.
      if (!best.IsAlive() || d < bestDistance) {
        best = ref;
        bestDistance = d;
      }
    }
  }
  return best;
}
