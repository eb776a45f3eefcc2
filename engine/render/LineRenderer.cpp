/*
 * Builds a polyline's triangles on each draw. The points are flattened to world x and y without
 * repeats, the length up to each is measured, and then every point gives two vertices and every
 * segment two triangles. The working vectors are members so that their capacity is reused between
 * draws.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/Transform.h"

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) points[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index >= 0 && index < positionCount()) return points[static_cast<std::size_t>(index)];
  return {};
}

void LineRenderer::Draw(RenderContext& context) {
  if (points.size() < 2 || (startColor.a <= 0.0f && endColor.a <= 0.0f)) return;
  world_.clear();
  for (const Vector3& p : points) {
    const Vector3 w = useWorldSpace ? p : transform()->TransformPoint(p);
    // Repeated points carry no direction: skip them.
    if (!world_.empty() && (Vector2{w.x, w.y} - world_.back()).SqrMagnitude() < 1e-12f) continue;
    world_.push_back({w.x, w.y});
  }
  const std::size_t n = world_.size();
  if (n < 2) return;
  along_.assign(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) along_[i] = along_[i - 1] + Vector2::Distance(world_[i - 1], world_[i]);
  const float total = along_.back() > 0.0f ? along_.back() : 1.0f;

  vertices_.clear();
  indices_.clear();
  auto normalOf = [&](std::size_t a, std::size_t b) {
    const Vector2 d = (world_[b] - world_[a]).Normalized();
    // The direction turned by 90 degrees, so it points to the left of travel in world space.
    return Vector2{-d.y, d.x};
  };
  for (std::size_t i = 0; i < n; ++i) {
    const float t = along_[i] / total;
    // Width follows distance along the line, not the point index: from 1 to 0.5 it is 0.75
    // halfway, so half is 0.375.
    const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
    Vector2 normal;
    float scale = 1.0f;
    if (i == 0) {
      normal = normalOf(0, 1);
    } else if (i == n - 1) {
      normal = normalOf(n - 2, n - 1);
    } else {
      const Vector2 a = normalOf(i - 1, i);
      const Vector2 b = normalOf(i, i + 1);
      normal = (a + b).Normalized();
      if (normal.SqrMagnitude() < 1e-8f) normal = a;  // a full turn back
      const float cosHalf = Vector2::Dot(normal, a);
      // Lengthening by 1 / cosHalf keeps the segments' full width at the corner. A 90 degree turn
      // gives 1 / 0.707, about 1.41; turns of 120 degrees or more are held at 2.
      scale = cosHalf > 0.5f ? 1.0f / cosHalf : 2.0f;
    }
    const Color c = Color::Lerp(startColor, endColor, t);
    const Vector2 offset = normal * (half * scale);
    vertices_.push_back({context.WorldToScreen(world_[i] + offset), c, {t, 0.0f}});
    vertices_.push_back({context.WorldToScreen(world_[i] - offset), c, {t, 1.0f}});
    if (i > 0) {
      const int b = static_cast<int>(i) * 2;
      // b and b + 1 are this point's two sides, b - 2 and b - 1 the previous point's. For i = 1
      // the triangles are 0, 1, 3 and 0, 3, 2.
      const int quad[6] = {b - 2, b - 1, b + 1, b - 2, b + 1, b};
      indices_.insert(indices_.end(), quad, quad + 6);
    }
  }
  context.DrawTriangles({}, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                        static_cast<int>(indices_.size()));
}
