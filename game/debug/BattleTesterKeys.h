#pragma once

#include "engine/scene/Component.h"

// Tester keys of the battle window: K kills every live enemy through the real damage path,
// H deals a hit of `hitDamage` to the enemy nearest the barricade, A switches automatic aiming
// and firing on and off.
class BattleTesterKeys : public Component {
 public:
  int hitDamage = 10;

  static void KillAll();
  static void HitNearest(int damage);

 protected:
  void Update() override;
};
