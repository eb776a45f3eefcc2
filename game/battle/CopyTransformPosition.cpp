/*
 * Copies the world position alone, leaving the target's rotation, scale and parent as they are.
 */
#include "game/battle/CopyTransformPosition.h"

void CopyTransformPosition::Update() {
  GameObject* source = from.Get();
  GameObject* target = to.Get();
  if (source == nullptr || target == nullptr) return;
  target->transform()->SetPosition(source->transform()->position());
}
