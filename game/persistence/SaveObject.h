#pragma once

#include <memory>

#include "game/items/IItem.h"

// The save file's record: the player's items, coins, best stage, the identities of the
// equipped weapon and ammunition, the first-entry flag and the data version.
struct SaveObject {
  std::shared_ptr<ItemList> Persistent_weapons;  // null: absent from the file
  int PersistentGoldAmount = 0;
  int MaxStage = 0;
  int EquippedWeaponID = 0;
  int EquippedAmmoID = 0;
  bool IsNotFirstEntry = false;
  int Version = 0;
  // The number of the last run paid into this save (0: none, or a save from before runs were
  // numbered); a run snapshot with this number or a lower one has been paid.
  int LastPaidRunID = 0;
};
