#include "game/autoplay/WeaponValue.h"

#include <algorithm>

#include "game/items/Feature.h"

namespace {
// Enemies a blast reaches beside the one hit, on average, in a packed wave.
constexpr float kBlastTargets = 1.5f;
// The share of a burn that is dealt before its target dies or is burning anyway.
constexpr float kBurnShare = 0.5f;
// A ricochet bounces on with one chance in two: one bounce expected.
constexpr float kExpectedBounces = 1.0f;
constexpr float kTickSeconds = 0.1f;
}  // namespace

float WeaponValue::ShotDamage(const WeaponItem& weapon) {
  const WeaponStats& s = weapon.Stats;
  const float mean = 0.5f * static_cast<float>(s.MinDamage + s.MaxDamage);
  const float chance = std::clamp(s.criticalСhance, 0.0f, 1.0f);
  const float crit = chance > 0.0f ? std::max(s.criticalDamage, 1.0f) : 1.0f;
  float shot = mean * (1.0f + chance * (crit - 1.0f));
  for (const auto& feature : weapon.GetFeatures()) {
    switch (feature->Type) {
      case Features::Explosive:
        shot += feature->ExplosionDamage(s.MaxDamage) * kBlastTargets;
        break;
      case Features::Pyro: {
        const float ticks = feature->IncendiaryTime() / kTickSeconds;
        shot += kBurnShare * ticks * static_cast<float>(feature->IncendiaryTickDamage(s.MaxDamage));
        break;
      }
      case Features::Ricochet:
        shot += kExpectedBounces * feature->RicochetDamage(s.MaxDamage);
        break;
      default:
        break;
    }
  }
  return shot;
}

float WeaponValue::ExpectedDps(const WeaponItem& weapon) {
  const WeaponStats& s = weapon.Stats;
  const float count = static_cast<float>(std::max(s.bulletCount, 1));
  const float cycle = count * std::max(s.shotReload, 0.001f) + std::max(s.ReloadTime, 0.0f);
  return ShotDamage(weapon) * count / cycle;
}
