/*
 * Turns feature types, slot qualities and item levels into live features and bonus numbers.
 * GetActive filters an item's slots and builds each remaining one with Get, while GetStringValue
 * only formats what GetValue works out.
 */
#include "game/items/FeatureExtentions.h"

#include "game/items/IItem.h"
#include "game/items/ItemMath.h"
#include "game/items/WeaponStats.h"

bool FeatureExtentions::IsPassive(Features type) {
  const int v = static_cast<int>(type);
  // This leaves the values 1 to 99 as the active kinds.
  return v >= 100 || v == 0;
}

// Quality value 2 at level 12 gives 2 + 2 = 4, which Get turns into a BaseValue of 1.4.
int FeatureExtentions::GetFeatureLvl(const IItem& item) { return QualityValue(item.IQuality) + item.lvl / 5; }

std::shared_ptr<Feature> FeatureExtentions::Get(Features type, const IItem& item) {
  auto feature = std::make_shared<Feature>();
  feature->Type = type;
  feature->Lvl = GetFeatureLvl(item);
  feature->IsPassive = IsPassive(type);
  feature->BaseValue = static_cast<float>(feature->Lvl) * 0.1f + 1.0f;
  return feature;
}

std::vector<std::shared_ptr<Feature>> FeatureExtentions::GetActive(const std::vector<FeaturesData>& list,
                                                                   const IItem& item) {
  std::vector<std::shared_ptr<Feature>> result;
  for (const FeaturesData& slot : list) {
    // Passive slots are left out because they act through SetBonus on the item's stats instead.
    if (QualityValue(slot.ReqiredQuality) <= QualityValue(item.IQuality) && !IsPassive(slot.Type)) {
      result.push_back(Get(slot.Type, item));
    }
  }
  return result;
}

float FeatureExtentions::GetValue(Features type, const FeaturesData& data, const IStats& stats) {
  // The + 1 gives a slot of quality value 0 one full step of the bonus.
  const float q1 = static_cast<float>(QualityValue(data.ReqiredQuality) + 1);
  switch (type) {
    case Features::PassWeapAddHolder: {
      const auto* weapon = dynamic_cast<const WeaponStats*>(&stats);
      // 30 bullets give 4.5 a step, so a slot of quality value 1 adds 9. Stats that are not a
      // weapon's give 0.
      const float holder = weapon != nullptr ? static_cast<float>(weapon->bulletCount) * 0.15f : 0.0f;
      return holder * q1;
    }
    case Features::PassWeapAddCritChance:
      return 0.05f * q1;
    case Features::PassWeapAddCritDmg:
      return 0.25f * q1;
    default:
      return 0.0f;
  }
}

std::string FeatureExtentions::GetStringValue(Features type, const FeaturesData& data, const IStats& stats) {
  const float value = GetValue(type, data, stats);
  switch (type) {
    case Features::PassWeapAddHolder:
      return std::to_string(ItemMath::Truncate(value));
    case Features::PassWeapAddCritChance:
    case Features::PassWeapAddCritDmg:
      // A crit damage bonus of 0.75 is shown as 75%.
      return std::to_string(ItemMath::Truncate(value * 100.0f)) + "%";
    default:
      return "";
  }
}
