#pragma once

#include "engine/math/Vector2.h"

// The force thrown at a dying enemy's ragdoll parts.
struct EnemysSettings {
  Vector2 ForceDirection{1.0f, 2.0f};
  int ForcePower = 1;  // kept within -20..20 by the scene data
  bool Randomised = false;
};
