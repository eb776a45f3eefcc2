#pragma once

#include "engine/scene/Component.h"

// Tester keys of the battle window: K kills every live enemy through the real damage path,
// H deals a hit of `hitDamage` to the enemy nearest the barricade, A switches automatic aiming
// and firing on and off through the HUD's switch. A tester's tool: the battle has it only with
// --debug, the test scene always.
class BattleTesterKeys : public Component {
 public:
  int hitDamage = 10;

  static void KillAll();
  static void HitNearest(int damage);
  // Flips the HUD's auto-aim switch (the state itself when the HUD has none).
  static void SwitchAutoShooting();

 protected:
  void Update() override;
};
