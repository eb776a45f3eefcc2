/*
 * Pools the loaded rounds with the reserve on reload: 10 in reserve, 3 loaded and a magazine of 8
 * give 8, leaving 5.
 */
#include "game/items/PlayerAmmo.h"

#include "game/items/ItemMath.h"

int PlayerAmmo::GetBullets(int bulletCount, int currentBulletCount) {
  int r = BulletsCount;
  if (currentBulletCount > 0) {
    if (r == 0) return currentBulletCount;
    r = ItemMath::AddSaturating(r, currentBulletCount);
  }
  if (static_cast<long long>(r) - bulletCount <= 0) {
    BulletsCount = 0;
    return r;
  }
  BulletsCount = r - bulletCount;
  return bulletCount;
}
