#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

// A polyline of constant or tapering width with a colour blended from start to end along
// its length. Corners are mitred (limited to twice the width, so sharp turns stay tidy).
class LineRenderer : public Renderer {
 public:
  // Points in world units, or local to the object when useWorldSpace is false.
  std::vector<Vector3> points;
  bool useWorldSpace = true;
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int count) { points.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
  // Out-of-range indices are ignored.
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> p) { points = std::move(p); }
  // Both widths at once.
  void SetWidth(float width) { startWidth = endWidth = width; }

  void Draw(RenderContext& context) override;

 private:
  std::vector<Vector2> world_;
  std::vector<float> along_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
};
