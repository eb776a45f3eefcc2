#pragma once

#include "engine/math/Vector3.h"

// The force a dying enemy's parts get when no direction is given.
struct ForceRagdoll {
  // From the battle manager's enemy settings (the defaults without a manager).
  static Vector3 DefaultForce();
};
