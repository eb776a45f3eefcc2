#pragma once

#include <memory>
#include <vector>

#include "game/items/Feature.h"
#include "game/kinds/ItemType.h"

class AmmoItem;

// The rounds a special supply holds in a run: its reserve and what the gun holds of it.
struct AmmoStock {
  ::ItemType IType = ::ItemType::None;
  int BulletsCount = 0;
};

// One ammunition supply in battle: its kind, whether it runs out, whether it is in use,
// the features every round carries and the rounds left in reserve (outside the magazine).
class PlayerAmmo {
 public:
  ::ItemType ItemType = ::ItemType::StandartAmmo;
  bool IsInfinity = false;
  bool isEquipped = false;
  std::vector<std::shared_ptr<Feature>> BulletFeature;
  int BulletsCount = 0;

  // The new magazine content for a reload of a magazine of bulletCount that still holds
  // currentBulletCount: the loaded rounds go back to the reserve, then a full magazine (or
  // what is left) is taken out. The infinite flag is the gun's business.
  int GetBullets(int bulletCount, int currentBulletCount);
  void Equip(const std::shared_ptr<AmmoItem>& standartAmmo) { (void)standartAmmo; }
};
