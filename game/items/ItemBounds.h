#pragma once

#include <string>

class IItem;

// The numbers an item may hold. Templates are refused outside them (ItemTemplates); an item
// read from a file outside them has its stats rebuilt from its template. Generous, far
// beyond any real weapon, and near enough that the sums done on them cannot overflow.
struct ItemBounds {
  // An item's level and its maximum, and the copies in its stack.
  static constexpr int kMaxLevel = 100000;
  static constexpr int kMaxStack = 1000000;
  static constexpr int kMaxDamage = 1000000;
  static constexpr int kMinMagazine = 1;
  static constexpr int kMaxMagazine = 10000;
  static constexpr float kMinShotSeconds = 0.001f;
  static constexpr float kMaxSeconds = 3600.0f;     // a full reload or the time between shots
  static constexpr float kMaxCritChance = 1.0f;     // of a template; see kMaxItemCritChance
  static constexpr float kMaxMultiplier = 1000.0f;  // critical damage, level modifier
  static constexpr int kMaxAmmoCount = 10000;       // magazines per level
  static constexpr float kMaxBonus = 1000000.0f;    // either sign
  // Passive crit-chance slots, added again at every fuse, carry an item's chance past 1
  // (every shot critical); only a negative chance or one past any reachable sum is wrong.
  static constexpr float kMaxItemCritChance = kMaxMultiplier;

  // True when the item's level, maximum level, stack and stats are within bounds; otherwise
  // false with what is out of them (the field and its value) in reason.
  static bool Check(const IItem& item, std::string& reason);
  // For an item outside the bounds: brings its level, maximum level and stack within them
  // (ClampCounters), rebuilds its stats from its template and answers true with what was
  // wrong in reason. Kind, quality, identity, flags and feature slots stay. An item within
  // bounds is left alone.
  static bool Repair(IItem& item, std::string& reason);
  // The level raised to 1 if below and cut to the maximum level (itself within 0 to
  // kMaxLevel) if above, the stack within 0 to kMaxStack; true when one changed.
  static bool ClampCounters(IItem& item);
};
