#pragma once

#include "engine/scene/Ref.h"

class HoldvaneGameManager;
class PlayerAIM;
class RangeWeapon;

// References the battle's code and the screens above it read everywhere. Never cleared:
// after a scene change they read as no live object until the next battle scene sets them.
struct BattleRefs {
  static inline Ref<HoldvaneGameManager> HoldvaneGM;
  static inline ::Ref<::PlayerAIM> PlayerAIM;
  // The player's gun in the scene (bound when the player starts).
  static inline Ref<RangeWeapon> Weapon;
};
