/*
 * Scales the direction in the enemy settings by their power into a force without depth.
 */
#include "game/battle/ForceRagdoll.h"

#include "engine/core/Random.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"

Vector3 ForceRagdoll::DefaultForce() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  const EnemysSettings settings = gm != nullptr ? gm->GetEnemySettings() : EnemysSettings{};
  float x = settings.ForceDirection.x;
  float y = settings.ForceDirection.y;
  // The random part is added before the scaling: (1, 2) plus (4, 10) at power 3 gives (15, 36, 0).
  if (settings.Randomised) {
    x += static_cast<float>(Random::Range(1, 15));
    y += static_cast<float>(Random::Range(0, 30));
  }
  const auto power = static_cast<float>(settings.ForcePower);
  return {x * power, y * power, 0.0f};
}
