#pragma once

#include "engine/scene/Component.h"

// Marks an enemy as a boss and drops its weapon; its health calls SpawnWeapon when it dies.
class Boss : public Component {
 public:
  void SpawnWeapon();
};
