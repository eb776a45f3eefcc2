#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class HoldvaneGameManager;
class PlayerAIM;

// References battle code reads everywhere. Never cleared: after a scene change they read
// as no live object until the next battle scene sets them.
struct Refs {
  static inline Ref<HoldvaneGameManager> HoldvaneGM;
  static inline Ref<GameObject> EffectsRoot;
  static inline ::Ref<::PlayerAIM> PlayerAIM;
};
