#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/items/FeaturesData.h"

// The template of an item kind, read from "Items/<kind name>": its fixed feature slots,
// whether random active features may be added, and the damage growth scale.
class ScriptableItem {
 public:
  virtual ~ScriptableItem() = default;

  std::string titleName;  // the template's own name
  std::string iconItem;   // icon art of an ammunition kind (weapons use their gun's art)
  // Fixed slots. To let a slot be random, leave it out and allow random actives.
  std::vector<::FeaturesData> FeaturesData;
  bool AlloweRandomActiveFeatures = true;
  float LevelModifer = 1.0f;  // scale of the damage growth per upgrade

  // A new slot for the quality whose kind is drawn uniformly among the Features values (in
  // numeric order) that satisfy the condition; StandartShoot when none does.
  static ::FeaturesData RandomiseFeature(ItemQuality quality, const std::function<bool(Features)>& condition);
};
