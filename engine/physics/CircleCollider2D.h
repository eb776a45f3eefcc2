#pragma once

#include "engine/physics/Collider2D.h"

// A circle of the given radius (local units) centred on the offset.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  float radius() const { return radius_; }
  void SetRadius(float value);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;
};
