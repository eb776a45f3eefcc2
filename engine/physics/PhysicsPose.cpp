/*
 * Splits a Transform's world matrix into position, angle and a scale whose x carries any mirror,
 * and writes a world position and angle back as local values. Of samples the matrix by
 * transforming the origin and the two unit axes; Write uses Of on the Transform and its parent to
 * solve for the local rotation.
 */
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
  const Vector3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
  const Vector3 x = t.TransformPoint({1.0f, 0.0f, 0.0f});
  const Vector3 y = t.TransformPoint({0.0f, 1.0f, 0.0f});
  p.position = {o.x, o.y};
  p.m[0] = x.x - o.x;
  p.m[1] = x.y - o.y;
  p.m[2] = y.x - o.x;
  p.m[3] = y.y - o.y;
  p.angle = AngleOf(p.m[0], p.m[1], p.m[2], p.m[3], &p.scale.x, &p.scale.y);
  return p;
}

void PhysicsPose::Write(Transform& t, Vector2 position, float angle) {
  const Vector3 current = t.localPosition();
  Transform* parent = t.parent();
  if (parent == nullptr) {
    t.SetLocalPosition({position.x, position.y, current.z});
  } else {
    const Vector3 local = parent->InverseTransformPoint({position.x, position.y, 0.0f});
    t.SetLocalPosition({local.x, local.y, current.z});
  }
  // World matrix wanted: R(angle) * diag(scale), with the scale (and mirror) it has now.
  const PhysicsPose now = Of(t);
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  const float wa = cs * now.scale.x;
  const float wb = sn * now.scale.x;
  float la = wa;
  float lb = wb;
  if (parent != nullptr) {
    const PhysicsPose pp = Of(*parent);
    const float det = pp.m[0] * pp.m[3] - pp.m[1] * pp.m[2];
    // A parent flattened to zero area has no inverse; the world column then stands in for the
    // local one.
    if (std::fabs(det) > 1e-12f) {
      // Local x column = parent^-1 * world x column.
      la = (pp.m[3] * wa - pp.m[2] * wb) / det;
      lb = (-pp.m[1] * wa + pp.m[0] * wb) / det;
    }
  }
  const float lsx = t.localScale().x;
  const float sign = lsx < 0.0f ? -1.0f : 1.0f;
  float local = std::atan2(lb * sign, la * sign) * Mathf::kRad2Deg;
  const float previous = t.localRotation();
  // Keeps the turn count: with previous 350 and local -10, one turn is added and nothing is
  // written.
  local += 360.0f * std::round((previous - local) / 360.0f);
  if (std::fabs(local - previous) > 1e-5f) t.SetLocalRotation(local);
}

float PhysicsPose::Unwrap(float angle, float reference) {
  return angle + kTwoPi * std::round((reference - angle) / kTwoPi);
}
