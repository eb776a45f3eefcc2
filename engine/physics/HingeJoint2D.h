#pragma once

#include "engine/physics/Joint2D.h"

// Angle limits of a hinge in degrees, relative to the pose the joint was built in.
struct JointAngleLimits2D {
  float min = 0.0f;
  float max = 0.0f;
};

struct JointMotor2D {
  float motorSpeed = 0.0f;  // degrees a second
  float maxMotorTorque = 10000.0f;
};

// A pin between this body and the connected one: the two anchors stay together and the
// bodies turn freely about them, within the limits when useLimits is on. On a mirrored
// object (negative x scale) the limits are mirrored with it.
class HingeJoint2D : public Joint2D {
 public:
  HingeJoint2D() = default;

  // Anchor on this object, in its local units.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 value);
  // Anchor on the connected object (or in the world when there is none), in its local
  // units. With autoConfigureConnectedAnchor it is computed to meet the anchor.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 value);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D value);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D value);

  // Current angle of this body relative to the connected one, degrees (0 when built).
  float jointAngle() const;

 protected:
  b2Joint* Create(RigidBody2D& own, RigidBody2D* connected) override;

 private:
  void ApplyLimitsAndMotor(b2Joint* joint);

  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;
  bool mirrored_ = false;  // the limits were mirrored when the joint was built
};
