#pragma once

#include <memory>

#include "game/items/AmmoData.h"
#include "game/items/AmmoStats.h"
#include "game/items/BaseItem.h"
class PlayerAmmo;

// A kind of ammunition the player owns.
class AmmoItem : public BaseItem<AmmoStats> {
 public:
  // A new ammunition item (not added to the inventory); it gets its ID at once.
  static std::shared_ptr<AmmoItem> Create(ItemType type, ItemQuality quality, int lvl, bool equipped);

  // The ammunition template of the kind; null when the kind has none.
  const AmmoData* GetData() const override;
  std::shared_ptr<IItem> Merge() const override;
  // Count = the template's Count x lvl.
  void CreateStats() override;
  // Ammunition does not grow with its level.
  void UpgradeStats() override {}
  // The battle supply of this ammunition for the weapon equipped in the inventory now.
  std::shared_ptr<PlayerAmmo> ToPlayerAmmo() const;
};
