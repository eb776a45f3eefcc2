#pragma once

#include "engine/physics/Collider2D.h"

// A rectangle of the given size (local units) centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size) : size_(size) {}

  Vector2 size() const { return size_; }
  void SetSize(Vector2 value);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};
