#pragma once

#include <vector>

#include "game/kinds/Perk.h"

// The run's combat numbers and perks. (Stand-in until the battle is built: only the perk
// list, which the run snapshot stores and restores.)
class PlayerStats {
 public:
  static inline std::vector<Perk> _perks;
  static const std::vector<Perk>& GetPerks() { return _perks; }
  static void SetPerks(std::vector<Perk> perks) { _perks = std::move(perks); }
  // The end of a run: no perk is left.
  static void ResetPerks() { _perks.clear(); }
};
