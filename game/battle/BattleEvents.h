#pragma once

#include "game/battle/HitEventArgs.h"
#include "game/foundation/GameEvents.h"

using DamageEventArgs = Multicast<const HitEventArgs&>;

// The battle's callback slots that survive scene changes.
struct BattleEvents {
  // An enemy took a hit (raised by the enemy before it applies the damage).
  static inline DamageEventArgs OnEnemyTakeDamage;
};
