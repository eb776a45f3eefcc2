#include "engine/physics/PhysicsPose.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kTwoPi = 2.0f * Mathf::kPi;

// Rotation of a matrix (columns (a, b), (c, d)) with any mirror put on its x axis.
float AngleOf(float a, float b, float c, float d, float* sxOut, float* syOut) {
  const float det = a * d - b * c;
  const float len = std::sqrt(a * a + b * b);
  float angle = 0.0f;
  // A negative determinant means a mirror, which goes to sx: columns (-1, 0) and (0, 1) give sx =
  // -1 and angle 0, not half a turn.
  float sx = det < 0.0f ? -len : len;
  if (len > 1e-12f) {
    angle = std::atan2(b / sx, a / sx);
  } else {
    // With the x column collapsed, the y column, (-sin, cos) for a rotation, supplies the angle.
    angle = std::atan2(-c, d);
  }
  const float sy = c * -std::sin(angle) + d * std::cos(angle);
  if (sxOut != nullptr) *sxOut = sx;
  if (syOut != nullptr) *syOut = sy;
  return angle;
}
}  // namespace

PhysicsPose PhysicsPose::Of(const Transform& t) {
  PhysicsPose p;
  const Transform::Frame2D w = t.WorldFrame();
  p.position = {w.tx, w.ty};
  p.m[0] = w.a;
  p.m[1] = w.b;
  p.m[2] = w.c;
  p.m[3] = w.d;
  p.angle = AngleOf(p.m[0], p.m[1], p.m[2], p.m[3], &p.scale.x, &p.scale.y);
  return p;
}

void PhysicsPose::Write(Transform& t, Vector2 position, float angle) {
  Write(t, position, angle, std::cos(angle), std::sin(angle));
}

void PhysicsPose::Write(Transform& t, Vector2 position, float angle, float cosAngle, float sinAngle) {
  (void)angle;
  const Vector3 current = t.localPosition();
  Transform* parent = t.parent();
  // The x scale (with any mirror) the Transform has now: its world x column's length. Moving
  // it does not change its columns.
  const Transform::Frame2D now = t.WorldFrame();
  const float len = std::sqrt(now.a * now.a + now.b * now.b);
  const float sx = now.a * now.d - now.b * now.c < 0.0f ? -len : len;
  if (parent == nullptr) {
    t.SetLocalPosition({position.x, position.y, current.z});
  } else {
    const Vector3 local = parent->InverseTransformPoint({position.x, position.y, 0.0f});
    t.SetLocalPosition({local.x, local.y, current.z});
  }
  // World matrix wanted: R(angle) * diag(scale), with the scale (and mirror) it has now.
  const float wa = cosAngle * sx;
  const float wb = sinAngle * sx;
  float la = wa;
  float lb = wb;
  if (parent != nullptr) {
    const Transform::Frame2D pm = parent->WorldFrame();
    const float det = pm.a * pm.d - pm.b * pm.c;
    if (std::fabs(det) > 1e-12f) {
      // Local x column = parent^-1 * world x column.
      la = (pm.d * wa - pm.c * wb) / det;
      lb = (-pm.b * wa + pm.a * wb) / det;
    }
  }
  const float lsx = t.localScale().x;
  const float sign = lsx < 0.0f ? -1.0f : 1.0f;
  float local = std::atan2(lb * sign, la * sign) * Mathf::kRad2Deg;
  const float previous = t.localRotation();
  local += 360.0f * std::round((previous - local) / 360.0f);
  if (std::fabs(local - previous) > 1e-5f) t.SetLocalRotation(local);
}

float PhysicsPose::Unwrap(float angle, float reference) {
  return angle + kTwoPi * std::round((reference - angle) / kTwoPi);
}
