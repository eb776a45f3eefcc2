#pragma once

#include "engine/physics/Collider2D.h"

// A simple polygon (convex or not, either winding) through the given points (local units),
// moved by the offset. Concave outlines are cut into convex pieces; an outline with fewer
// than three distinct corners or no area collides with nothing and is reported.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};
