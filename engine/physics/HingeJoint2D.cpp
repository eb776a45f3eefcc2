/*
 * Builds a Box2D revolute joint from two anchors and feeds it angle limits and motor settings. A
 * change to an anchor goes through MarkDirty, which drops the joint and asks for a new one, while
 * limit and motor changes are written straight to the live joint, or just stored until Create
 * applies them. Create also records whether the object is mirrored, and that flag sets the sign of
 * the angles written and read afterwards.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

void HingeJoint2D::SetAnchor(Vector2 value) {
  anchor_ = value;
  MarkDirty();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 value) {
  connectedAnchor_ = value;
  // Left on, auto-configuration would overwrite the given anchor in the next Create.
  autoConfigure_ = false;
  MarkDirty();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigure_ = value;
  MarkDirty();
}

void HingeJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  ApplyLimitsAndMotor(JointHandle());
}

void HingeJoint2D::SetLimits(JointAngleLimits2D value) {
  limits_ = value;
  ApplyLimitsAndMotor(JointHandle());
}

void HingeJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  ApplyLimitsAndMotor(JointHandle());
}

void HingeJoint2D::SetMotor(JointMotor2D value) {
  motor_ = value;
  ApplyLimitsAndMotor(JointHandle());
}

void HingeJoint2D::ApplyLimitsAndMotor(b2Joint* handle) {
  auto* joint = static_cast<b2RevoluteJoint*>(handle);
  if (joint == nullptr) return;
  // Sorted because Box2D requires the lower limit not to exceed the upper.
  float lower = std::min(limits_.min, limits_.max) * Mathf::kDeg2Rad;
  float upper = std::max(limits_.min, limits_.max) * Mathf::kDeg2Rad;
  float speed = motor_.motorSpeed * Mathf::kDeg2Rad;
  if (mirrored_) {
    // Negating a range reverses its ends, so they are swapped first: -10 to 45 degrees becomes -45
    // to 10.
    std::swap(lower, upper);
    lower = -lower;
    upper = -upper;
    speed = -speed;
  }
  joint->SetLimits(lower, upper);
  joint->EnableLimit(useLimits_);
  joint->SetMotorSpeed(speed);
  joint->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
  joint->EnableMotor(useMotor_);
  joint->GetBodyB()->SetAwake(true);
}

float HingeJoint2D::jointAngle() const {
  const auto* joint = static_cast<const b2RevoluteJoint*>(JointHandle());
  if (joint == nullptr) return 0.0f;
  const float a = joint->GetJointAngle() * Mathf::kRad2Deg;
  return mirrored_ ? -a : a;
}

b2Joint* HingeJoint2D::Create(RigidBody2D& own, RigidBody2D* connected) {
  PhysicsSystem& system = PhysicsSystem::Instance();
  b2Body* bodyB = own.Body();
  b2Body* bodyA = connected != nullptr ? connected->Body() : system.GroundBody();
  const Vector3 world = own.transform()->TransformPoint({anchor_.x, anchor_.y, 0.0f});
  // Stores where the anchor lies now, in the connected object's units or the world's, so both
  // anchors start at the same point.
  if (autoConfigure_) {
    const Vector3 local = connected != nullptr ? connected->transform()->InverseTransformPoint(world) : world;
    connectedAnchor_ = {local.x, local.y};
  }
  const Vector3 other = connected != nullptr
                            ? connected->transform()->TransformPoint({connectedAnchor_.x, connectedAnchor_.y, 0.0f})
                            : Vector3{connectedAnchor_.x, connectedAnchor_.y, 0.0f};
  mirrored_ = PhysicsPose::Of(*own.transform()).scale.x < 0.0f;

  b2RevoluteJointDef def;
  def.bodyA = bodyA;
  def.bodyB = bodyB;
  def.localAnchorA = bodyA->GetLocalPoint({other.x, other.y});
  def.localAnchorB = bodyB->GetLocalPoint({world.x, world.y});
  // Makes the present relative angle the zero from which the limits and jointAngle count.
  def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
  def.collideConnected = enableCollision();
  b2Joint* joint = system.World().CreateJoint(&def);
  ApplyLimitsAndMotor(joint);
  return joint;
}
