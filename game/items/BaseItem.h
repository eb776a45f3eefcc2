#pragma once

#include "game/items/IItem.h"
#include "game/items/IItemStats.h"

// An item with its stats record T (WeaponStats or AmmoStats).
template <class T>
class BaseItem : public IItem, public IItemStats<T> {
 public:
  T Stats;

  const T& GetStats() const override { return Stats; }
  void SetStats(const T& stats) override { Stats = stats; }

  void Upgrade() override {
    lvl += 1;
    UpgradeStats();
  }
  // Brings Stats up to date with lvl.
  virtual void UpgradeStats() = 0;
  // Fills Stats from the template.
  virtual void CreateStats() = 0;

  // Every available passive slot, in order, adds its bonus to a copy of Stats that is then
  // stored back.
  void SetFeaturesBomuses() {
    for (const FeaturesData& slot : AvailableFeatures) {
      if (!slot.isPassive()) continue;
      T copy = Stats;
      copy.SetBonus(slot);
      Stats = copy;
    }
  }
};
