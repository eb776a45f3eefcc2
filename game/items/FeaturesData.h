#pragma once

#include "game/items/Features.h"
#include "game/items/ItemQuality.h"

// One feature slot of an item or template: the feature and the quality it unlocks at.
// Slots are never changed once made, so copies stand for shared entries.
class FeaturesData {
 public:
  Features Type = Features::StandartShoot;
  ItemQuality ReqiredQuality = ItemQuality::common;

  bool isPassive() const;
  bool operator==(const FeaturesData&) const = default;
};
