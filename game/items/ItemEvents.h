#pragma once

#include "game/foundation/GameEvents.h"

class IItem;

// The items' callback slots that survive scene changes.
struct ItemEvents {
  // An item was equipped (the inventory raises it).
  static inline Multicast<IItem*> OnEquip;
};
