#pragma once

#include "engine/math/Vector2.h"

class Transform;

// A Transform's world placement split the way a rigid body sees it: position, rotation
// (radians) and a scale whose x carries any mirror, so that world = R(angle) * diag(scale).
struct PhysicsPose {
  Vector2 position;
  float angle = 0.0f;
  Vector2 scale{1.0f, 1.0f};
  float m[4] = {1, 0, 0, 1};  // the world matrix, columns (m0, m1) and (m2, m3)

  static PhysicsPose Of(const Transform& t);
  // Places the Transform at the world position and rotation, keeping its local scale.
  static void Write(Transform& t, Vector2 position, float angle);
  // The same with the rotation's cosine and sine already known (a body's own), sparing the
  // trigonometry: one arc tangent for the local rotation in degrees.
  static void Write(Transform& t, Vector2 position, float angle, float cosAngle, float sinAngle);
  // The angle plus whole turns that lies nearest the reference.
  static float Unwrap(float angle, float reference);
};
