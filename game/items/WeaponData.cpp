/*
 * Turns a weapon template's numbers into damage per second, either over repeated cycles of fire
 * and reload or over the emptying of one magazine; each figure goes through CalcDps and is kept in
 * its field as well as returned.
 */
#include "game/items/WeaponData.h"

float WeaponData::CalcDps(float shotReload, float realoadTime, int bulletCount, float damage, float critC,
                          float critDmg, float time, bool includeShootTime) {
  const float count = static_cast<float>(bulletCount);
  // With the reload counted, time cancels out: 10 rounds at 0.2 s take 2 s, a 1 s reload makes a 3
  // s cycle, and damage 20 gives 200 / 3 = 66.7.
  const float base = includeShootTime ? time / (count / (1.0f / shotReload) + realoadTime) * count * damage / time
                                      : count * damage / time;
  // Critical hits add their average gain: chance 0.01 and multiplier 3 add 2 percent, so 100
  // becomes 102.
  return base + (critDmg - 1.0f) * critC * base;
}

float WeaponData::CalcDpsMax() {
  DpsMax = CalcDps(shotReload, WeaponReload, BolletCount, static_cast<float>(DamageMax), CritChance, CritDamage, 600.0f,
                   true);
  return DpsMax;
}

float WeaponData::CalcDpsMin() {
  DpsMin = CalcDps(shotReload, WeaponReload, BolletCount, static_cast<float>(DamageMin), CritChance, CritDamage, 600.0f,
                   true);
  return DpsMin;
}

float WeaponData::CalcDpsOneMagazMax() {
  DpsOneMagazMax = CalcDps(shotReload, WeaponReload, BolletCount, static_cast<float>(DamageMax), CritChance, CritDamage,
                           shotReload * static_cast<float>(BolletCount), false);
  return DpsOneMagazMax;
}

float WeaponData::CalcDpsOneMagazMin() {
  DpsOneMagazMin = CalcDps(shotReload, WeaponReload, BolletCount, static_cast<float>(DamageMin), CritChance, CritDamage,
                           shotReload * static_cast<float>(BolletCount), false);
  return DpsOneMagazMin;
}

float WeaponData::CalcDpsOneMagazAverage() {
  // The average damage is a whole number (the integer mean), as the figures have always been.
  // NOLINTNEXTLINE(bugprone-integer-division)
  DpsOneMagazAverage = CalcDps(shotReload, WeaponReload, BolletCount, static_cast<float>((DamageMax + DamageMin) / 2),
                               CritChance, CritDamage, shotReload * static_cast<float>(BolletCount), false);
  return DpsOneMagazAverage;
}
