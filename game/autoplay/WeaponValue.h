#pragma once

#include "game/items/WeaponItem.h"

// What a weapon is worth to a player choosing between weapons in the inventory: the damage
// per second it is expected to deal over a long fight, from its stats (the mean of its
// damage range, critical hits, magazine, shot interval and reload) and from its active
// features at their strength (the blast's share, the fire's ticks, the expected bounces of
// a ricochet). An estimate for ranking weapons, not a prediction of a fight.
namespace WeaponValue {
// Expected damage of one shot, features included.
float ShotDamage(const WeaponItem& weapon);
// Expected damage per second, reloads included.
float ExpectedDps(const WeaponItem& weapon);
}  // namespace WeaponValue
