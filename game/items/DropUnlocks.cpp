/*
 * Ties each weapon kind's number to the best stage that unlocks its drops.
 */
#include "game/items/DropUnlocks.h"

#include "game/kinds/EnumTraits.h"

// Integer division: best 5 gives 2, so kind 3 waits for stage 6.
bool DropUnlocks::WeaponDrops(ItemType kind, int best) { return static_cast<int>(kind) <= best / 2; }

int DropUnlocks::StageFor(ItemType kind) { return static_cast<int>(kind) * 2; }

ItemType DropUnlocks::NextWeapon(int best) {
  ItemType next = ItemType::None;
  for (const auto& [kind, name] : EnumTraits<ItemType>::entries) {
    if (!IsWeaponKind(kind) || WeaponDrops(kind, best)) continue;
    // The lowest number wins, whatever the order of the entries.
    if (next == ItemType::None || static_cast<int>(kind) < static_cast<int>(next)) next = kind;
  }
  return next;
}
