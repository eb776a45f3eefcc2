/*
 * Turns the radius and offset into one circle shape; a radius that is zero, negative or NaN gives
 * none.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

void CircleCollider2D::SetRadius(float value) {
  radius_ = value;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  if (!(radius_ > 0.0f)) return;
  ColliderShape s;
  s.circle = true;
  s.center = offset();
  s.radius = radius_;
  out.push_back(std::move(s));
}
