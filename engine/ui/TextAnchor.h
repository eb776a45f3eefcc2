#pragma once

// Where content sits inside a rectangle: texts in their label, children in a layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Horizontal fraction (0 left, 0.5 centre, 1 right) and vertical fraction (0 bottom, 1 top).
constexpr float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
constexpr float AnchorY(TextAnchor a) {
  const int row = static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
  return 1.0f - static_cast<float>(row) * 0.5f;
}
