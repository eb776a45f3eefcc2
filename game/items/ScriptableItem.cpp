/*
 * Makes a feature slot of a given quality with a random kind that the caller's condition admits.
 */
#include "game/items/ScriptableItem.h"

#include "engine/core/Random.h"

FeaturesData ScriptableItem::RandomiseFeature(ItemQuality quality, const std::function<bool(Features)>& condition) {
  std::vector<Features> candidates;
  for (Features f : EnumValues<Features>()) {
    if (condition(f)) candidates.push_back(f);
  }
  ::FeaturesData slot;
  slot.ReqiredQuality = quality;
  // An empty list skips the draw, as there would be nothing to index.
  slot.Type = candidates.empty()
                  ? Features::StandartShoot
                  : candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  return slot;
}
