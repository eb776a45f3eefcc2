#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class b2Body;
class Collider2D;
class Joint2D;
class PhysicsSystem;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: a continuous force (newtons) applied over the next physics step.
// Impulse: an instant change of momentum (newton seconds).
enum class ForceMode2D { Force = 0, Impulse = 1 };

// When a dynamic body may stop being simulated. Once it and every dynamic body joined to it
// have moved slower than `linearSpeed` and turned slower than `angularSpeed` for `seconds`,
// they all fall asleep together; after `frozenAfter` seconds asleep they are frozen: held
// where they are at no cost to the step. Every body of such a group needs a rule of its
// own, or the group is left to Box2D's own (much stricter) sleeping. A frozen group wakes
// as a whole, at rest, when anything acts on one of its bodies: a force, an impulse, a
// velocity, a move of its Transform, a joint made or broken, or a moving body touching it.
struct RestRule2D {
  float linearSpeed = 0.05f;   // world units a second
  float angularSpeed = 0.15f;  // radians a second
  float seconds = 0.5f;
  float frozenAfter = 0.5f;
};

// A simulated 2D body (1 world unit = 1 metre). Colliders on its object and on children
// without a body of their own belong to it.
//
// Hierarchy: a dynamic body is moved by the simulation and writes its world pose to its
// Transform after every physics step; a kinematic, static or non-simulated body follows its
// Transform (animation and scripts may move it). Moving the Transform of a dynamic body
// from code teleports it before the next step. A mirrored object (negative x scale) keeps
// its mirror; only position and rotation are simulated.
class RigidBody2D : public Component {
 public:
  RigidBody2D() = default;
  ~RigidBody2D() override;

  BodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(BodyType2D type);
  bool isKinematic() const { return bodyType_ == BodyType2D::Kinematic; }
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic); }
  // A body that is not simulated takes no part in contacts, joints or ray casts.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  // Kilograms. With useAutoMass the mass comes from the colliders' densities instead.
  float mass() const;
  void SetMass(float kilograms);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool value);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  float drag() const { return drag_; }  // linear damping, 1/s
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);

  // World units a second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  // Degrees a second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's world pose (as of the last physics step or teleport).
  Vector2 position() const;
  float rotation() const;  // degrees
  // Centre of mass in world units.
  Vector2 worldCenterOfMass() const;

  // Only dynamic, simulated bodies respond to forces; other bodies ignore them.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to the pose over the next physics step, pushing what is in the way
  // (velocities are used for the move and taken back afterwards).
  void MovePosition(Vector2 worldPosition);
  void MoveRotation(float degrees);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();

  void SetRestRule(const RestRule2D& rule);
  void ClearRestRule();
  bool HasRestRule() const { return hasRestRule_; }
  // Held still by its rest rule until something acts on its group.
  bool IsFrozen() const { return frozen_; }
  // Slows turning while the body touches something, in radians a second squared (0: off).
  // Box2D has no rolling resistance: without it a ball or a head rolls on for ever.
  float rollingDrag() const { return rollingDrag_; }
  void SetRollingDrag(float radiansPerSecondSquared);

  // Colliders attached to this body right now.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  // Engine-internal.
  b2Body* Body() const { return body_; }
  b2Body* EnsureBody();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  friend class Collider2D;

  void ApplySettings();
  void ApplyMass();
  void UpdateEnabled();
  void DestroyBody();
  bool Simulating() const;
  // Wakes the group this body was frozen with (no-op when it is not frozen).
  void Thaw();

  BodyType2D bodyType_ = BodyType2D::Dynamic;
  bool simulated_ = true;
  bool useAutoMass_ = false;
  bool freezeRotation_ = false;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vector2 pendingVelocity_;
  float pendingAngularVelocity_ = 0.0f;

  bool active_ = false;  // between OnEnable and OnDisable
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  std::size_t systemIndex_ = static_cast<std::size_t>(-1);
  // Book-keeping of the transform sync.
  std::uint64_t syncedVersion_ = 0;
  Vector2 lastPosition_;
  float lastAngle_ = 0.0f;  // radians, unwrapped
  Vector2 lastScale_{1.0f, 1.0f};
  int depth_ = 0;
  // A pending MovePosition / MoveRotation.
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector2 movePosition_;
  float moveRotation_ = 0.0f;  // radians
  Vector2 moveVelocity_;       // added for the move, taken back after the step
  float moveAngularVelocity_ = 0.0f;
  // Resting.
  bool hasRestRule_ = false;
  bool frozen_ = false;
  RestRule2D restRule_;
  float rollingDrag_ = 0.0f;
  float slowSeconds_ = 0.0f;                              // awake and slow for this long
  float asleepSeconds_ = 0.0f;                            // asleep for this long
  std::uint64_t restMark_ = 0;                            // the rest pass that last looked at its group
  std::size_t restIndex_ = static_cast<std::size_t>(-1);  // in the system's resting list
  std::shared_ptr<std::vector<Ref<RigidBody2D>>> frozenWith_;
};
