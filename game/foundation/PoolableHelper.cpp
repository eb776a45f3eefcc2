#include "game/foundation/PoolableHelper.h"

#include <algorithm>

void PoolableHelper::OnDestroy() {
  if (!poolWithThisObject) return;
  const Ref<GameObject> self(gameObject());  // compares equal to the stored handle even now
  auto& list = *poolWithThisObject;
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
}
