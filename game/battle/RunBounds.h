#pragma once

#include <string>

#include "game/persistence/TempSaveObject.h"

// What a run can reach, and so what a run snapshot may hold: a snapshot beyond these bounds
// was not written by the game and is refused where it is read; the game clamps its own
// snapshot to them before writing it, so it never writes one it would refuse.
struct RunBounds {
  // Stages are counted from 1; stage s sends about six times s enemies, so a run does not get
  // near this stage in any amount of play.
  static constexpr int kMaxStage = 10000;
  // The wall starts at 30 hit points and grows by at most 10 with each perk.
  static constexpr int kStartWallHP = 30;
  static constexpr int kWallHPPerPerk = 10;
  // Gold a run can hold: far beyond what the drops of kMaxStage stages add up to, far below
  // the point where adding it to the coins could overflow.
  static constexpr int kMaxGold = 100000000;

  // At most one perk per level-up a run can have.
  static int MaxPerks();
  static int MaxWallHP();

  // True when the snapshot is within the bounds; otherwise false and `reason` names the
  // field and the bound ("Temp_stage is 1000000000, outside 1 to 10000").
  static bool Check(const TempSaveObject& record, std::string& reason);
  // Brings the game's own snapshot within the bounds; true when something had to change
  // (and `reason` says what).
  static bool Clamp(TempSaveObject& record, std::string& reason);
};
