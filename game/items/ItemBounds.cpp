/*
 * Decides whether an item's numbers lie in the allowed ranges and mends an item whose numbers do
 * not. Check tests the level, then the maximum level and the stack, then the stats that fit the
 * item's dynamic type, and stops at the first failure with its reason. Repair runs Check, clamps
 * the counters and has the item rebuild its stats, in that order, so the rebuild starts from a
 * level in range.
 */
#include "game/items/ItemBounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/items/AmmoItem.h"
#include "game/items/WeaponItem.h"

namespace {

// Fills reason and answers false when value lies outside [min, max] (NaN included).
template <class T>
bool Within(const char* name, T value, T min, T max, std::string& reason) {
  if (value >= min && value <= max) return true;
  reason = fmt::format("{} {} outside {} to {}", name, value, min, max);
  return false;
}

bool CheckStats(const WeaponStats& s, std::string& reason) {
  using B = ItemBounds;
  if (!Within("MinDamage", s.MinDamage, 0, B::kMaxDamage, reason)) return false;
  if (!Within("MaxDamage", s.MaxDamage, 0, B::kMaxDamage, reason)) return false;
  // Both values can be in range and still be reversed, such as 18 and 11.
  if (s.MinDamage > s.MaxDamage) {
    reason = fmt::format("MinDamage {} above MaxDamage {}", s.MinDamage, s.MaxDamage);
    return false;
  }
  return Within("ReloadTime", s.ReloadTime, 0.0f, B::kMaxSeconds, reason) &&
         Within("bulletCount", s.bulletCount, B::kMinMagazine, B::kMaxMagazine, reason) &&
         Within("shotReload", s.shotReload, B::kMinShotSeconds, B::kMaxSeconds, reason) &&
         Within("criticalСhance", s.criticalСhance, 0.0f, B::kMaxItemCritChance, reason) &&
         Within("criticalDamage", s.criticalDamage, 0.0f, B::kMaxMultiplier, reason) &&
         Within("UpgradeAdd", s.UpgradeAdd, 0, B::kMaxDamage, reason);
}

// The cap on Count grows with the level: at lvl 3 it is 30000. Check has already put lvl within 1
// to kMaxLevel, so the cap is positive here.
bool CheckStats(const AmmoStats& s, int lvl, std::string& reason) {
  using B = ItemBounds;
  // A level's worth of magazines per level (Count = template Count x lvl).
  const long long maxCount = static_cast<long long>(B::kMaxAmmoCount) * lvl;
  return Within("Count", static_cast<long long>(s.Count), 0LL, maxCount, reason) &&
         Within("DamageBonus", s.DamageBonus, -B::kMaxBonus, B::kMaxBonus, reason) &&
         Within("CritDamageBonus", s.CritDamageBonus, -B::kMaxBonus, B::kMaxBonus, reason) &&
         Within("CritChanceBonus", s.CritChanceBonus, -B::kMaxBonus, B::kMaxBonus, reason);
}

}  // namespace

bool ItemBounds::Check(const IItem& item, std::string& reason) {
  // An upgrade costs lvl x 200 coins: a level below 1 would make it free or pay for it.
  if (item.lvl < 1) {
    reason = fmt::format("lvl {} below 1", item.lvl);
    return false;
  }
  if (!Within("lvl", static_cast<long long>(item.lvl), 1LL, static_cast<long long>(kMaxLevel), reason) ||
      !Within("MaxLvl", static_cast<long long>(item.MaxLvl), 0LL, static_cast<long long>(kMaxLevel), reason) ||
      !Within("amountInStack", static_cast<long long>(item.amountInStack), 0LL, static_cast<long long>(kMaxStack),
              reason)) {
    return false;
  }
  // An item of neither class passes on its counters alone.
  if (const auto* weapon = dynamic_cast<const WeaponItem*>(&item)) return CheckStats(weapon->Stats, reason);
  if (const auto* ammo = dynamic_cast<const AmmoItem*>(&item)) return CheckStats(ammo->Stats, item.lvl, reason);
  return true;
}

bool ItemBounds::Repair(IItem& item, std::string& reason) {
  // Check writes reason only on failure, so an item within bounds leaves the caller's text
  // untouched.
  if (Check(item, reason)) return false;
  ClampCounters(item);
  // As a new item of the kind, quality and level gets them, with the item's own slots.
  if (auto* weapon = dynamic_cast<WeaponItem*>(&item)) {
    weapon->CreateStats();
    weapon->SetFeaturesBomuses();
    weapon->UpgradeStats();
  } else if (auto* ammo = dynamic_cast<AmmoItem*>(&item)) {
    ammo->CreateStats();
    ammo->SetFeaturesBomuses();
    ammo->UpgradeStats();
  }
  return true;
}

bool ItemBounds::ClampCounters(IItem& item) {
  // Clamped first because the level below may fall back on it.
  const int maxLvl = std::clamp(item.MaxLvl, 0, kMaxLevel);
  int lvl = item.lvl;
  if (lvl < 1) {
    lvl = 1;
  } else if (lvl > kMaxLevel) {
    // With lvl 200000, a MaxLvl of 20 gives 20 and a MaxLvl of 0 gives kMaxLevel. A level above
    // MaxLvl but within kMaxLevel is kept.
    lvl = maxLvl >= 1 ? maxLvl : kMaxLevel;  // the item's own maximum, when it has one
  }
  const int stack = std::clamp(item.amountInStack, 0, kMaxStack);
  // Compared before the fields are overwritten, or no change would show.
  const bool changed = lvl != item.lvl || maxLvl != item.MaxLvl || stack != item.amountInStack;
  item.lvl = lvl;
  item.MaxLvl = maxLvl;
  item.amountInStack = stack;
  return changed;
}
