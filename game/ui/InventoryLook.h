#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

class Image;
class RectTransform;
class Text;

// The shared look of the inventory page and the item details: colours and the small
// element builders both use.
struct InventoryLook {
  static constexpr Color kAccent = Color::FromHex(0x2ec4b6);
  static constexpr Color kDark = Color::FromHex(0x0b0e14);
  static constexpr Color kGain = Color::FromHex(0x8ef58a);  // what an upgrade gives
  static constexpr Color kBadge = Color::FromHex(0xe63946);
  static constexpr Color kCommon = Color::FromHex(0x9aa0a6);
  static constexpr Color kTile = Color::FromHex(0x1a2130);

  // A label showing an entry of a string table; it follows the selected language.
  static Text* LocText(const std::string& name, RectTransform* parent, const std::string& entry, float size,
                       Color color, TextAnchor anchor, const std::string& table = "UI");
  // A picture of an SVG in the assets, kept in proportion, taking no pointer hits.
  static Image* Icon(const std::string& name, RectTransform* parent, const std::string& art, Vector2 anchor,
                     Vector2 position, Vector2 size);
  // An element pinned to the parent's top-left corner: x and y from that corner.
  static void PlaceTopLeft(RectTransform* rect, float x, float y, Vector2 size);
};
