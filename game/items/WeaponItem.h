#pragma once

#include <memory>
#include <vector>

#include "game/items/BaseItem.h"
#include "game/items/Feature.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponStats.h"

// A weapon the player owns.
class WeaponItem : public BaseItem<WeaponStats> {
 public:
  // A new weapon of the kind at the quality and level (not added to the inventory). Its
  // damage is the template's; the level only shapes the next upgrade. ID stays 0.
  static std::shared_ptr<WeaponItem> Create(ItemType type, ItemQuality quality, int lvl, bool equipped);

  // The weapon template of the kind; when the kind has none, the scene catalogue's weapon1
  // (null when no catalogue is loaded either).
  const WeaponData* GetData() const override;
  std::shared_ptr<IItem> Merge() const override;
  void CreateStats() override;
  // Adds the pending growth to both ends of the damage range and rolls the next one.
  void UpgradeStats() override;
  // Live features of the unlocked active slots.
  std::vector<std::shared_ptr<Feature>> GetFeatures() const;
};
