/*
 * Creates, upgrades and merges the player's weapons. Create builds a weapon from its template in
 * steps that rest on each other: base numbers, then feature bonuses, then the first growth roll.
 * Merge starts from the numbers of an existing weapon instead and moves it one quality up.
 */
#include "game/items/WeaponItem.h"

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "game/foundation/Const.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/Log.h"
#include "game/items/FeatureExtentions.h"
#include "game/items/ItemMath.h"
#include "game/items/ItemTemplates.h"
#include "game/items/WeaponData.h"

namespace {
// Joins slot kinds for the log, for example "Pyro-Ricochet".
std::string JoinTypes(const std::vector<FeaturesData>& slots) {
  std::string out;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) out += "-";
    out += EnumName(slots[i].Type);
  }
  return out;
}
}  // namespace

std::shared_ptr<WeaponItem> WeaponItem::Create(ItemType type, ItemQuality quality, int lvl, bool equipped) {
  auto item = std::make_shared<WeaponItem>();
  item->IType = type;
  item->IQuality = quality;
  item->lvl = lvl;
  item->isEquiped = equipped;
  item->itsNew = true;
  item->CreateFeatures();
  // Replaces Stats as a whole, so it has to run before the feature bonuses are added or they would
  // be lost.
  item->CreateStats();
  item->SetMaxLvl();
  item->SetFeaturesBomuses();
  // A new weapon has no pending growth yet, so this call leaves its damage alone and only rolls
  // what the next upgrade will add.
  item->UpgradeStats();
  Console::Info(fmt::format("CreateWeapon {0} / {1} / {2} / {3}", EnumName(type), EnumName(quality), item->lvl,
                            item->amountInStack) +
                "//NextFeatures " + JoinTypes(item->NextFeatures) + " //AvailableFeatures " +
                JoinTypes(item->AvailableFeatures));
  return item;
}

const WeaponData* WeaponItem::GetData() const {
  // The cast gives null both for a missing template and for one that is not a weapon's, so both
  // cases fall back to the catalogue.
  if (const auto* data = dynamic_cast<const WeaponData*>(ItemTemplates::Load(IType))) return data;
  const GameAssets* assets = GameAssets::Instance.Get();
  return assets != nullptr ? assets->weapon1 : nullptr;
}

void WeaponItem::CreateStats() {
  const WeaponData* data = GetData();
  WeaponStats stats;
  if (data != nullptr) {
    stats.MaxDamage = data->DamageMax;
    stats.MinDamage = data->DamageMin;
    stats.ReloadTime = data->WeaponReload;
    stats.bulletCount = data->BolletCount;
    stats.shotReload = data->shotReload;
    stats.criticalСhance = data->CritChance;
    stats.criticalDamage = data->CritChance > 0.0f ? data->CritDamage : 0.0f;
  } else {
    Console::Error("Weapon CreateStats: no weapon template for " + EnumName(IType));
  }
  Stats = stats;
  Log::Info("Weapon CreateStats" + Stats.ToString());
}

void WeaponItem::UpgradeStats() {
  const WeaponData* data = GetData();
  int next = 0;
  if (data != nullptr) {
    const int avg = (data->DamageMax + data->DamageMin) / 2;
    const float r = Random::Range(0.9f, 1.1f);
    const float levelFactor = static_cast<float>(lvl + 1) * Const::UpgradeCoef;
    // The growth is a share of the template's average damage, not of the current one. With damage
    // 10 to 20, lvl 1 and LevelModifer 1 it is 2 * UpgradeCoef * 15, varied by up to a tenth
    // either way. Without a template it stays 0.
    const float growth = r * (data->LevelModifer * levelFactor) * static_cast<float>(avg);
    next = ItemMath::RoundToEven(growth);
  }
  // Starts from a fresh object, so a field added to WeaponStats must be copied here too or each
  // upgrade would reset it.
  WeaponStats stats;
  stats.MaxDamage = ItemMath::AddSaturating(Stats.MaxDamage, Stats.UpgradeAdd);
  stats.MinDamage = ItemMath::AddSaturating(Stats.MinDamage, Stats.UpgradeAdd);
  stats.ReloadTime = Stats.ReloadTime;
  stats.bulletCount = Stats.bulletCount;
  stats.shotReload = Stats.shotReload;
  stats.criticalСhance = Stats.criticalСhance;
  // A bonus can raise the multiplier of a weapon that has no critical chance; this sets it back to
  // 0.
  stats.criticalDamage = Stats.criticalСhance > 0.0f ? Stats.criticalDamage : 0.0f;
  stats.UpgradeAdd = next;
  Stats = stats;
  Log::Info("Weapon Upgrade Stats" + Stats.ToString());
}

std::shared_ptr<IItem> WeaponItem::Merge() const {
  auto item = std::make_shared<WeaponItem>();
  item->IType = IType;
  item->IQuality = static_cast<ItemQuality>(QualityValue(IQuality) + 1);
  item->lvl = lvl;
  item->isEquiped = isEquiped;
  item->itsNew = itsNew;
  item->Stats = Stats;
  item->SetMaxLvl();
  item->UpgradeFeatures(*this);
  // Taken before the bonus step below, so that step has no part in the ID.
  item->ID = item->IdentityHash();
  item->SetFeaturesBomuses();
  return item;
}

std::vector<std::shared_ptr<Feature>> WeaponItem::GetFeatures() const {
  return FeatureExtentions::GetActive(AvailableFeatures, *this);
}
