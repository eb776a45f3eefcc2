/*
 * Keeps what a component asks of its joint apart from the Box2D joint itself. A change destroys
 * the built joint at once and, while the component is enabled, queues it with PhysicsSystem, which
 * calls Create on its next flush. So joint_ is null between a change and that flush, and teardown
 * copes with a system or world that has already gone.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

Joint2D::~Joint2D() {
  active_ = false;
  DestroyJoint();
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->ForgetJoint(this);
}

RigidBody2D* Joint2D::connectedBody() const { return connected_.Get(); }

void Joint2D::SetConnectedBody(RigidBody2D* body) {
  // The flag is compared too. Once the connected body is destroyed the reference reads null, so
  // passing null then still counts as a change: it ties a broken joint to the world.
  if (connected_.Get() == body && connectedWasSet_ == (body != nullptr)) return;
  connected_ = body;
  connectedWasSet_ = body != nullptr;
  MarkDirty();
}

void Joint2D::SetEnableCollision(bool value) {
  if (enableCollision_ == value) return;
  enableCollision_ = value;
  MarkDirty();
}

RigidBody2D* Joint2D::attachedRigidbody() const { return GetComponent<RigidBody2D>(); }

bool Joint2D::IsActing() const {
  return joint_ != nullptr && joint_->GetBodyA()->IsEnabled() && joint_->GetBodyB()->IsEnabled();
}

void Joint2D::MarkDirty() {
  DestroyJoint();
  if (active_) PhysicsSystem::Instance().QueueJoint(this);
}

void Joint2D::DestroyJoint() {
  b2Joint* joint = joint_;
  // Cleared before the early return, so no handle into a dropped world is left behind.
  joint_ = nullptr;
  PhysicsSystem* system = PhysicsSystem::Current();
  if (joint == nullptr || system == nullptr || !system->HasWorld()) return;
  // A joint that breaks lets go of what it held: a frozen group wakes (not when it goes with them).
  if (!IsDestroyedOrDestroying()) {
    for (b2Body* b : {joint->GetBodyA(), joint->GetBodyB()}) {
      auto* body = reinterpret_cast<RigidBody2D*>(b->GetUserData().pointer);
      if (body != nullptr && body->IsFrozen()) body->WakeUp();
    }
  }
  system->World().DestroyJoint(joint);
}

void Joint2D::OnEnable() {
  active_ = true;
  PhysicsSystem::Instance().QueueJoint(this);
}

void Joint2D::OnDisable() {
  active_ = false;
  DestroyJoint();
}

void Joint2D::OnDestroy() {
  active_ = false;
  DestroyJoint();
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->ForgetJoint(this);
}
