#pragma once

#include "engine/scene/Ref.h"
#include "game/battle/BattleGM.h"
#include "game/battle/BattleHud.h"

// The game manager of a scene outside the run's flow (the test scene): it wakes the scene's
// HUD, starts the first wave of the scene's spawner and shakes its camera rig on request.
class MainGm : public BattleGM<MainGm> {
 public:
  Ref<BattleHud> uI;

  // The noise shake of the scene's camera rig for `time` seconds.
  void ShakeCamera(float amplitude, float frequency, float time);

 protected:
  void AwakeSingleton() override;
  void StartPlayer() override;
};
