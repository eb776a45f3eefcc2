#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;
class PhysicsSystem;
class RigidBody2D;

// One convex piece of a collider's outline, in the collider object's local units (before
// its Transform's scale): a circle, or a convex polygon of 3 to 8 points.
struct ColliderShape {
  bool circle = false;
  Vector2 center;
  float radius = 0.0f;
  std::vector<Vector2> points;
};

// The base of every 2D collider. A collider belongs to the nearest RigidBody2D on its object
// or above it; with none it is static, where its Transform puts it. Its layer is its
// object's layer. Triggers (isTrigger) report overlaps through OnTriggerEnter instead of
// colliding. Disabling the component or its object takes it out of the world.
class Collider2D : public Component {
 public:
  Collider2D() = default;
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 value);
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool value);
  // Kilograms per square unit; used by bodies with useAutoMass.
  float density() const { return density_; }
  void SetDensity(float value);
  float friction() const { return friction_; }
  void SetFriction(float value);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);

  // The body this collider belongs to; null while it is static or out of the world.
  RigidBody2D* attachedRigidbody() const;
  // True when the world point lies inside the collider (as of the last physics sync).
  bool OverlapPoint(Vector2 worldPoint) const;

  // Engine-internal.
  const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }

 protected:
  // Appends the collider's outline, offset included, in local units.
  virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;
  // Subclasses call this when their geometry changes.
  void MarkShapeDirty();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLayerChanged() override;

 private:
  friend class PhysicsSystem;
  friend class RigidBody2D;

  void Detach();
  void Refilter();

  Vector2 offset_;
  bool isTrigger_ = false;
  float density_ = 1.0f;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  bool active_ = false;  // between OnEnable and OnDisable
  std::vector<b2Fixture*> fixtures_;
  RigidBody2D* body_ = nullptr;   // the RigidBody2D it is attached to
  b2Body* staticBody_ = nullptr;  // its own static body when it has no RigidBody2D
  std::size_t systemIndex_ = static_cast<std::size_t>(-1);
  bool pending_ = false;
  bool rebuild_ = false;
  std::uint64_t syncedVersion_ = 0;
  // Collider-local to body-local mapping the fixtures were built with.
  float frame_[6] = {1, 0, 0, 1, 0, 0};
  std::vector<std::uint64_t> ignoredPartners_;  // instance ids
};
