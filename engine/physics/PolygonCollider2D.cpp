/*
 * Turns the polygon's outline into convex shapes. SetPoints stores the corners as given and marks
 * the shape dirty; BuildShapes later puts them in counter-clockwise order and emits either one
 * convex shape of at most eight corners or a set of triangles. The convexity and ear tests rely on
 * that order, because they read the sign of a cross product as a left or right turn.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/scene/GameObject.h"

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace formula: positive for counter-clockwise corners. The default unit square gives 1, and
// the same square listed clockwise gives -1.
float SignedArea(const std::vector<Vector2>& p) {
  float area = 0.0f;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2 a = p[i];
    const Vector2 b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& p) {  // counter-clockwise input
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    // Zero means three corners in a line and passes; only a right turn makes the outline concave.
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0.0f) return false;
  }
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Points on an edge count as inside, so a corner that merely touches the candidate triangle
  // blocks the cut.
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}
}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // Distinct corners, counter-clockwise.
  std::vector<Vector2> p;
  for (Vector2 v : points_) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    if (p.empty() || (v - p.back()).SqrMagnitude() > 1e-10f) p.push_back(v + offset());
  }
  while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= 1e-10f) p.pop_back();
  const float area = p.size() >= 3 ? SignedArea(p) : 0.0f;
  // Fewer than three corners arrive here as area 0, so both failures share this warning and leave
  // out unchanged.
  if (std::fabs(area) < 1e-8f) {
    Console::Warning("PolygonCollider2D on \"" + gameObject()->name() +
                     "\": the outline needs three corners around a non-zero area; it collides with nothing");
    return;
  }
  if (area < 0.0f) std::reverse(p.begin(), p.end());
  if (p.size() <= 8 && IsConvex(p)) {
    ColliderShape s;
    s.points = p;
    out.push_back(std::move(s));
    return;
  }
  // Ear clipping into triangles.
  std::vector<Vector2> rest = p;
  // Each pass either removes a corner or moves on by one, so this limit ends the loop when no ear
  // can be found; 10 corners allow 108 passes.
  std::size_t guard = rest.size() * rest.size() + 8;
  std::size_t i = 0;
  while (rest.size() > 3 && guard-- > 0) {
    const std::size_t n = rest.size();
    const Vector2 a = rest[(i + n - 1) % n];
    const Vector2 b = rest[i % n];
    const Vector2 c = rest[(i + 1) % n];
    bool ear = Cross(a, b, c) > 1e-12f;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const Vector2 q = rest[k];
      // Compared by value, so another corner at the same place as a, b or c does not block the ear
      // either.
      if (q == a || q == b || q == c) continue;
      if (InTriangle(q, a, b, c)) ear = false;
    }
    if (ear) {
      ColliderShape s;
      s.points = {a, b, c};
      out.push_back(std::move(s));
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i % n));
    } else {
      ++i;
    }
  }
  if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 1e-12f) {
    ColliderShape s;
    s.points = rest;
    out.push_back(std::move(s));
  }
}
