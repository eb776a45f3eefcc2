/*
 * Folds the state of the bodies into one hash while walking Box2D's body list, so the order of the
 * list counts as much as the values.
 */
#include "engine/physics/PhysicsDigest.h"

#include <box2d/box2d.h>

#include <cstring>

#include "engine/core/DigestHash.h"
#include "engine/physics/PhysicsSystem.h"

std::uint32_t PhysicsDigest() {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (system == nullptr) return 0;
  DigestHash hash;
  // The ground body and the bodies of static colliders are in this list too.
  for (const b2Body* body = system->World().GetBodyList(); body != nullptr; body = body->GetNext()) {
    const b2Vec2& p = body->GetPosition();
    const b2Vec2& v = body->GetLinearVelocity();
    hash.Add(p.x).Add(p.y).Add(body->GetAngle()).Add(v.x).Add(v.y).Add(body->IsEnabled() ? 1u : 0u);
  }
  return hash.Value();
}
