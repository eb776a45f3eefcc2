#include "game/battle/HoldvaneGameManager.h"

#include "game/foundation/Refs.h"

void HoldvaneGameManager::AwakeSingleton() {
  Refs::HoldvaneGM = this;
  Refs::EffectsRoot = EffectsRoot;
}
