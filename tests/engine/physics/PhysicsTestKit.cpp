/*
 * Turns each contact hook into a HookRecord and appends it to the recorder's list, then runs the
 * optional action with the other object's name. Tests read the list after stepping.
 */
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

namespace physics_test {

void HookRecorder::OnCollisionEnter(const Collision2D& c) {
  HookRecord r;
  r.kind = "collision";
  r.other = c.gameObject->name();
  r.own = c.ownCollider->gameObject()->name();
  r.frame = Time::frameCount;
  r.contactCount = c.contactCount;
  if (c.contactCount > 0) {
    r.normal = c.contacts[0].normal;
    r.point = c.contacts[0].point;
  }
  r.relativeVelocity = c.relativeVelocity;
  r.otherHasBody = c.rigidbody != nullptr;
  // Stored before the action runs, so the action already finds this contact in records and counts.
  records.push_back(r);
  if (action) action(*this, r.other);
}

void HookRecorder::OnTriggerEnter(Collider2D* other) {
  HookRecord r;
  r.kind = "trigger";
  r.other = other->gameObject()->name();
  r.frame = Time::frameCount;
  r.otherHasBody = other->attachedRigidbody() != nullptr;
  records.push_back(r);
  if (action) action(*this, r.other);
}

}  // namespace physics_test
