/*
 * Applies one order and tint to the listed sprites, skipping any that are gone.
 */
#include "game/battle/DepthSortingFitter.h"

#include "engine/render/SpriteRenderer.h"

void DepthSortingFitter::OnCreate() {
  if (!enableSorting) return;
  // Bytes become fractions: 255 gives 1.0 and 51 gives 0.2.
  const Color tint{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
  for (const Ref<SpriteRenderer>& ref : spritesAnimated) {
    if (SpriteRenderer* sprite = ref.Get()) {
      sprite->sortingOrder = depth;
      sprite->color = tint;
    }
  }
}
