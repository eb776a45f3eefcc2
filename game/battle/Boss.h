#pragma once

#include "engine/scene/Component.h"

// Marks an enemy as a boss and drops its weapon; its health calls Fall and SpawnWeapon when
// it dies.
class Boss : public Component {
 public:
  void SpawnWeapon();
  // The boss hits the ground: a heavy thud and a short shake of the camera.
  void Fall();

  static constexpr float kFallShake = 0.07f;         // world units
  static constexpr float kFallShakeSeconds = 0.45f;  // real time
};
