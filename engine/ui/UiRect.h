/*
 * Plain value type for the local rectangles that interface elements are laid out, hit-tested and
 * drawn with.
 */
#pragma once

#include "engine/math/Vector2.h"

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on the shared edge of two touching rectangles is in both.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const UiRect&) const = default;
};
