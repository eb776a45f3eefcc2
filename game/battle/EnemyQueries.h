#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Enemy;

// Queries over the living enemies of the battle manager (BattleRefs::HoldvaneGM), in list
// order; none without a live manager. They hand out references, as the enemies may die
// before the caller is done with them.
class EnemyQueries {
 public:
  static std::vector<Ref<Enemy>> GetEnemies(Vector3 position, const std::function<bool(const Ref<Enemy>&)>& predicate);
  static std::vector<Ref<Enemy>> GetEnemies(Vector3 position, float radius);
  static Ref<Enemy> GetEnemyNear(Vector3 position);
};
