#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/items/IItem.h"
#include "game/items/PlayerAmmo.h"
#include "game/kinds/Perk.h"

// The run snapshot: what passes from one stage of a run to the next and survives a restart
// in the middle of a run. Absent lists read as std::nullopt / null.
struct TempSaveObject {
  // The run's number (1, 2, ... per save; 0 in snapshots from before runs were numbered):
  // the save records the last one paid out.
  int RunID = 0;
  std::shared_ptr<ItemList> Temp_items;
  int Temp_GoldAmount = 0;
  int Temp_stage = 0;
  int Temp_BarrikadeHP = 0;
  bool FirstDeath = false;
  int Temp_BarrikadeMaxHP = 0;
  std::optional<std::vector<bool>> Temp_compleated;
  std::optional<std::vector<Perk>> Perks;
  // The special ammunition's rounds at this write; absent in snapshots of older versions,
  // whose runs resume with full supplies.
  std::optional<std::vector<AmmoStock>> Temp_SpecialAmmo;
};
