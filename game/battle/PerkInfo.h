#pragma once

#include <memory>
#include <string>

#include "game/kinds/Perk.h"

class Sprite;

// What the interface shows of a perk: its localised hint and its icon.
struct PerkInfo {
  // Table "Perks", entry "Perk" + the kind's name + "Hint".
  static std::string GetHint(const Perk& perk);
  // The scene catalogue's perkSprites element of the kind (kinds 1 to 8); element 0 for
  // Damage and for a value outside the kinds. Null when there is no catalogue or no such
  // element (reported).
  static std::shared_ptr<Sprite> GetSprite(const Perk& perk);
};
