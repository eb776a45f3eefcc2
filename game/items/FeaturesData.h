#pragma once

#include "game/kinds/Features.h"
#include "game/kinds/ItemQuality.h"

// One feature slot of an item or template: the feature and the quality it unlocks at.
// Slots are never changed once made, so copies stand for shared entries.
class FeaturesData {
 public:
  Features Type = Features::StandartShoot;
  ItemQuality ReqiredQuality = ItemQuality::common;

  bool isPassive() const;
  bool operator==(const FeaturesData&) const = default;
};
