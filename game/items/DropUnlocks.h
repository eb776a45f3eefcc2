#pragma once

#include "game/kinds/ItemType.h"

// Which weapon kinds the enemies' drops hold: a kind's number times two is the best stage
// from which it drops (the pistol from 2, the butcher from 4, ...).
class DropUnlocks {
 public:
  // Whether the weapon kind drops for a player whose best stage is `best`.
  static bool WeaponDrops(ItemType kind, int best);
  // The best stage from which the weapon kind drops.
  static int StageFor(ItemType kind);
  // The first weapon kind that does not drop yet at `best`; None when every kind drops.
  static ItemType NextWeapon(int best);
};
