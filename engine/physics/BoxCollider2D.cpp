/*
 * Turns the size and offset into one four-cornered shape, listed counter-clockwise from the lower
 * left; a zero side gives none.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

void BoxCollider2D::SetSize(Vector2 value) {
  size_ = value;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // The sign is dropped, so {-2, 1} gives half sizes 1 and 0.5.
  const float hx = std::fabs(size_.x) * 0.5f;
  const float hy = std::fabs(size_.y) * 0.5f;
  if (hx <= 0.0f || hy <= 0.0f) return;
  const Vector2 o = offset();
  ColliderShape s;
  s.points = {{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
  out.push_back(std::move(s));
}
