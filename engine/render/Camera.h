#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

// An orthographic 2D camera looking down the z axis from its object's position; the
// object's z rotation turns the view. Its target is the screen (Screen::width/height).
// Screen points are pixels from the top-left corner with y down, as pointer input is;
// viewport points are 0..1 from the bottom-left.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // Half the visible height in world units.
  float orthographicSize = 5.0f;
  // The colour the frame is cleared with.
  Color backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);

  // The main camera: the first enabled camera on an active object tagged "MainCamera",
  // else the first enabled camera; null when there is none.
  static Camera* main();
  // Input's pointer position in world units through the main camera; the screen position
  // when there is no camera.
  static Vector2 PointerWorldPosition();

  int pixelWidth() const;
  int pixelHeight() const;
  // Width / height of the target.
  float aspect() const;
  // Screen pixels per world unit.
  float PixelsPerUnit() const;
  // The visible width and height in world units.
  Vector2 ViewSize() const;

  // z passes through unchanged (the game is flat; z only orders things).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  // World (x, y) to screen pixels: sx = a x + b y + tx, sy = c x + d y + ty.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  };
  Affine WorldToScreenMatrix() const;
};
