#pragma once

#include "engine/scene/Ref.h"

class HoldvaneGameManager;
class PlayerAIM;

// References the battle's code and the screens above it read everywhere. Never cleared:
// after a scene change they read as no live object until the next battle scene sets them.
struct BattleRefs {
  static inline Ref<HoldvaneGameManager> HoldvaneGM;
  static inline ::Ref<::PlayerAIM> PlayerAIM;
};
