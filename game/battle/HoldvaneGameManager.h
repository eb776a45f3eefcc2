#pragma once

#include "engine/scene/GameObject.h"
#include "game/foundation/GM.h"

// The battle scene's manager. (Stand-in until the battle is built: it registers itself in
// Refs like the real one.)
class HoldvaneGameManager : public GM<HoldvaneGameManager> {
 public:
  Ref<GameObject> EffectsRoot;
  int ExecutionOrder() const override { return -1; }

 protected:
  void AwakeSingleton() override;
};
