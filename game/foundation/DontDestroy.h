#pragma once

#include "game/foundation/Singleton.h"

// The one object that survives scene loads: it drives the global frame clock and hosts
// routines that must outlive a scene.
class DontDestroy : public Singleton<DontDestroy> {
 protected:
  void AwakeSingleton() override;
  void Update() override;
};
