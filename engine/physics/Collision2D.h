#pragma once

#include <array>

#include "engine/math/Vector2.h"

class Collider2D;
class RigidBody2D;
class GameObject;

// One point where two colliders touch, in world units.
struct ContactPoint2D {
  Vector2 point;
  // Unit normal pointing from the other collider towards this side's collider.
  Vector2 normal;
  // Overlap depth along the normal (0 or more).
  float separation = 0.0f;
};

// A contact that began, as handed to OnCollisionEnter. The pointers are valid during the
// call only: keep a Ref to anything needed later.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other side's collider
  RigidBody2D* rigidbody = nullptr;     // its body; null for a collider with no body
  GameObject* gameObject = nullptr;     // the other collider's object
  Collider2D* ownCollider = nullptr;    // this side's collider
  RigidBody2D* ownRigidbody = nullptr;  // this side's body, or null
  // Velocity of the other body relative to this side's body (other - own), world units a
  // second, at the moment the contact began.
  Vector2 relativeVelocity;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;
};
