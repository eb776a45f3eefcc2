#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class b2Joint;
class PhysicsSystem;
class RigidBody2D;

// The base of joints between the RigidBody2D on this object and a connected body (or the
// world when none is given). The joint acts while the component is enabled and both bodies
// are simulated; disabling it frees the bodies. A joint whose connected body is destroyed
// breaks and stays broken.
class Joint2D : public Component {
 public:
  Joint2D() = default;
  ~Joint2D() override;

  RigidBody2D* connectedBody() const;
  void SetConnectedBody(RigidBody2D* body);
  // Whether the two joined bodies collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  // The RigidBody2D this joint is on; null when its object has none.
  RigidBody2D* attachedRigidbody() const;
  // True while the joint holds its bodies together in the simulation.
  bool IsActing() const;

  // Engine-internal.
  b2Joint* JointHandle() const { return joint_; }

 protected:
  // Builds the joint between the two bodies (connected may be the world's ground body).
  virtual b2Joint* Create(RigidBody2D& own, RigidBody2D* connected) = 0;
  // Asks for the joint to be built again (anchors or bodies changed).
  void MarkDirty();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;

  void DestroyJoint();

  Ref<RigidBody2D> connected_;
  bool connectedWasSet_ = false;
  bool enableCollision_ = false;
  bool active_ = false;  // between OnEnable and OnDisable
  b2Joint* joint_ = nullptr;
  bool pending_ = false;
  bool warned_ = false;
};
