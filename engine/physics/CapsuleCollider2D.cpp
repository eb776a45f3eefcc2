#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

void CapsuleCollider2D::SetSize(Vector2 value) {
  size_ = value;
  MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value) {
  direction_ = value;
  MarkShapeDirty();
}

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  const float w = std::fabs(size_.x);
  const float h = std::fabs(size_.y);
  if (w <= 0.0f || h <= 0.0f) return;
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float across = vertical ? w : h;  // the diameter of the ends
  const float along = vertical ? h : w;
  const float radius = std::min(across, along) * 0.5f;
  const float half = std::max(0.0f, along * 0.5f - radius);  // centre to end-circle centre
  const Vector2 o = offset();
  const Vector2 axis = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
  const Vector2 side = vertical ? Vector2{1.0f, 0.0f} : Vector2{0.0f, 1.0f};
  if (half <= 0.0f) {
    ColliderShape circle;
    circle.circle = true;
    circle.center = o;
    circle.radius = radius;
    out.push_back(std::move(circle));
    return;
  }
  // One eight-cornered piece: the sides, and each end cut tangent to its round cap (the
  // corners at 60 and 120 degrees sit on the cap's bounding square).
  constexpr float kCut = 0.57735027f;  // tan(30 degrees)
  ColliderShape piece;
  for (float sign : {1.0f, -1.0f}) {
    const Vector2 c = o + axis * (sign * half);
    piece.points.push_back(c + side * (sign * radius));
    piece.points.push_back(c + side * (sign * radius * kCut) + axis * (sign * radius));
    piece.points.push_back(c - side * (sign * radius * kCut) + axis * (sign * radius));
    piece.points.push_back(c - side * (sign * radius));
  }
  out.push_back(std::move(piece));
}
