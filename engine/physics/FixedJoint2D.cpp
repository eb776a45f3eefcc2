/*
 * Welds the body to the connected one, or to the world's ground body without one, at its current
 * position, so their present relative pose is kept.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"

b2Joint* FixedJoint2D::Create(RigidBody2D& own, RigidBody2D* connected) {
  PhysicsSystem& system = PhysicsSystem::Instance();
  b2Body* bodyB = own.Body();
  b2Body* bodyA = connected != nullptr ? connected->Body() : system.GroundBody();
  b2WeldJointDef def;
  def.Initialize(bodyA, bodyB, bodyB->GetPosition());
  def.collideConnected = enableCollision();
  return system.World().CreateJoint(&def);
}
