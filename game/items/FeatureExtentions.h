#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/Feature.h"
#include "game/items/FeaturesData.h"

class IItem;
class IStats;

// The feature rules shared by items, equipment and the item details: which kinds are
// passive, a feature's level, live features from slots, and the passive bonus values.
struct FeatureExtentions {
  // Value 0 or 100 and above.
  static bool IsPassive(Features type);
  // The item's quality value + lvl / 5 (integer division).
  static int GetFeatureLvl(const IItem& item);
  static std::shared_ptr<Feature> Get(Features type, const IItem& item);
  // Live features of the slots unlocked at the item's quality that are not passive, in order.
  static std::vector<std::shared_ptr<Feature>> GetActive(const std::vector<FeaturesData>& list, const IItem& item);
  // The bonus of a passive weapon feature in that slot; 0 for every other kind.
  static float GetValue(Features type, const FeaturesData& data, const IStats& stats);
  // The bonus as the item details show it: a whole number of bullets, a whole percentage
  // with "%", or empty.
  static std::string GetStringValue(Features type, const FeaturesData& data, const IStats& stats);
};
