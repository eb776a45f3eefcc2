#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class b2Body;
class Collider2D;
class Joint2D;
class PhysicsSystem;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: a continuous force (newtons) applied over the next physics step.
// Impulse: an instant change of momentum (newton seconds).
enum class ForceMode2D { Force = 0, Impulse = 1 };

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
};
