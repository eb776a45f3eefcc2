#pragma once

#include <string>

#include "engine/math/Vector2.h"

class Image;
class RectTransform;

// The game's one coin icon (the HUD, the result, the menu, the upgrade price): one picture,
// made by one builder.
struct CoinIcon {
  static constexpr const char* kArt = "Art/UI/Coin.svg";

  // The coin at the size, placed by the anchor (the pivot follows it) and the position;
  // kept in proportion, taking no pointer hits.
  static Image* Create(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position, float size);
};
