#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/GM.h"

// References code of every folder reads. Never cleared: after a scene change they read as no
// live object until the next battle scene sets them (the battle's own are BattleRefs).
struct Refs {
  // The battle scene's manager as the foundation sees it (its enemies, its stage).
  static inline Ref<GMBase> BattleGM;
  static inline Ref<GameObject> EffectsRoot;
};
