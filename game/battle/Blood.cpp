/*
 * Spawns a random blood template from the scene's lists through the pool, returning null when
 * there is no Blood component or the list is empty.
 */
#include "game/battle/Blood.h"

#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/PoolObjects.h"

GameObject* Blood::Spawn(Transform* parent, Vector3 position, float angleZ, BloodType type) {
  Blood* blood = instance.Get();
  if (blood == nullptr) return nullptr;
  // Any type but Burst lands in the flow list, Simple included; simple effects come from the
  // overload without an angle.
  const auto& list = type == BloodType::Burst ? blood->bloodsBurst : blood->bloodsFlows;
  if (list.empty()) return nullptr;
  return PoolObjects::Spawn(EnumExtentionsBase::Random(list), parent, position, angleZ, 3.0f);
}

GameObject* Blood::Spawn(Transform* parent, Vector3 position) {
  Blood* blood = instance.Get();
  if (blood == nullptr || blood->bloodsSimple.empty()) return nullptr;
  return PoolObjects::Spawn(EnumExtentionsBase::Random(blood->bloodsSimple), parent, position, 0.0f, 3.0f);
}
