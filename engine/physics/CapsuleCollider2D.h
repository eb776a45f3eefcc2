#pragma once

#include "engine/physics/Collider2D.h"

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A rectangle with rounded ends filling the given size (local units), centred on the
// offset. The ends are on the long axis given by the direction; they are simulated as
// eight-cornered outlines that touch the round caps. A size whose short side is the long
// axis makes a circle.
class CapsuleCollider2D : public Collider2D {
 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(Vector2 size, CapsuleDirection2D direction) : size_(size), direction_(direction) {}

  Vector2 size() const { return size_; }
  void SetSize(Vector2 value);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D value);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};
