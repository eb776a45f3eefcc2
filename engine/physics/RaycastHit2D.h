#pragma once

#include "engine/math/Vector2.h"

class Collider2D;
class RigidBody2D;
class GameObject;

// The result of a ray cast; reads as false when nothing was hit. The pointers are valid
// until the hit object is destroyed: keep a Ref to hold on to it across frames.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  RigidBody2D* rigidbody = nullptr;  // the body the collider belongs to, or null
  GameObject* gameObject = nullptr;  // the collider's object
  Vector2 point;                     // where the ray enters the collider, world units
  Vector2 normal;                    // surface normal at the point
  float distance = 0.0f;             // from the ray's origin to the point
  float fraction = 0.0f;             // distance / the ray's length

  explicit operator bool() const { return collider != nullptr; }
};
