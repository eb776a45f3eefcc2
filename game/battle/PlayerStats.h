#pragma once

#include <string>
#include <vector>

#include "game/kinds/ItemType.h"
#include "game/kinds/Perk.h"

class WeaponItem;

// The run's combat numbers, which every shot reads, and the perks taken in the run. The numbers
// are a copy of the installed weapon's stats with every perk replayed on top; they live for the
// whole process, the perk list travels between stages in the run snapshot.
class PlayerStats {
 public:
  static ItemType& CurAmmoType;    // kept by the weapon's magazine handling
  static float& ReloadTime;        // seconds for a full reload
  static float& ShotReload;        // seconds between two shots
  static int& CurrentBulletCount;  // kept by the weapon's magazine handling
  static int& MaxDamage;
  static int& MinDamage;
  static float& CriticalСhance;  // 0..1 (the "С" is Cyrillic)
  static float& CriticalMultipler;
  static int& BulletCount;  // magazine size
  static std::vector<Perk>& _perks;

  // Rebuilds the numbers from the weapon's stats and replays every perk taken, in order (the
  // barricade perks act only when taken, so they add nothing here). The magazine's count and
  // ammunition kind are left alone. Called whenever a weapon is installed.
  static void SetStats(const WeaponItem& weapon);
  // Takes a perk: it joins the list, acts at once, and the run snapshot is written.
  static void AddPerk(Perk perk);
  // The perk's effect on the current numbers (percentages compound); the barricade perks act
  // on the scene's barricade only when firstAdd is true.
  static void AddPerkBonus(Perk perk, bool firstAdd);
  // The end of a run, or a run that starts afresh: no perk is left.
  static void ResetPerks() { _perks = {}; }
  static const std::vector<Perk>& GetPerks() { return _perks; }
  static void SetPerks(std::vector<Perk> perks) { _perks = std::move(perks); }
  // One line of every number and the perks' kinds, for the debug menu.
  static std::string GetInfo();
  // Back to the state of a fresh process.
  static void ResetState();
};
