/*
 * Connects a collider to its Box2D fixtures. Enabling it, or changing its geometry while active,
 * queues it with PhysicsSystem, while trigger, density, friction and bounciness are written
 * straight to the fixtures that exist. Disabling, OnDestroy and the destructor clear active_ and
 * then run Detach, which takes the collider off its body and out of the system.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

Collider2D::~Collider2D() {
  active_ = false;
  Detach();
}

void Collider2D::MarkShapeDirty() {
  if (!active_) return;
  PhysicsSystem::Instance().QueueCollider(this);
}

void Collider2D::SetOffset(Vector2 value) {
  offset_ = value;
  MarkShapeDirty();
}

void Collider2D::SetTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  for (b2Fixture* f : fixtures_) f->SetSensor(value);
}

void Collider2D::SetDensity(float value) {
  density_ = value;
  for (b2Fixture* f : fixtures_) f->SetDensity(value);
  // Box2D does not recompute a body's mass when a fixture's density changes, so it is applied
  // here.
  if (body_ != nullptr) body_->ApplyMass();
}

void Collider2D::SetFriction(float value) {
  friction_ = value;
  for (b2Fixture* f : fixtures_) f->SetFriction(value);
}

void Collider2D::SetBounciness(float value) {
  bounciness_ = value;
  for (b2Fixture* f : fixtures_) f->SetRestitution(value);
}

RigidBody2D* Collider2D::attachedRigidbody() const { return body_; }

// While there are no fixtures, as after Detach, the answer is false.
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  for (const b2Fixture* f : fixtures_) {
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  }
  return false;
}

// Copes with a missing PhysicsSystem or world: the fixture pointers are then just dropped, not
// dereferenced.
void Collider2D::Detach() {
  PhysicsSystem* system = PhysicsSystem::Current();
  const bool world = system != nullptr && system->HasWorld();
  if (world) system->RemoveCollider(this);
  if (body_ != nullptr) {
    auto& list = body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  if (world) {
    b2Body* owner = staticBody_ != nullptr ? staticBody_ : (body_ != nullptr ? body_->Body() : nullptr);
    std::vector<b2Fixture*> fixtures;
    fixtures.swap(fixtures_);
    // The system forgets each fixture before DestroyFixture frees it, and the mass is applied
    // last, once the shapes are gone.
    for (b2Fixture* f : fixtures) system->ForgetFixture(f);
    if (owner != nullptr) {
      for (b2Fixture* f : fixtures) owner->DestroyFixture(f);
    }
    if (staticBody_ != nullptr) system->World().DestroyBody(staticBody_);
    if (body_ != nullptr) body_->ApplyMass();
  }
  fixtures_.clear();
  staticBody_ = nullptr;
  body_ = nullptr;
}

void Collider2D::Refilter() {
  // The layer travels in Box2D's group index; a collider with no object counts as layer 0.
  const auto layer = static_cast<int16>(gameObject() != nullptr ? gameObject()->layer() : 0);
  for (b2Fixture* f : fixtures_) {
    b2Filter filter = f->GetFilterData();
    filter.groupIndex = layer;
    f->SetFilterData(filter);  // also checks its contacts again
  }
}

void Collider2D::OnEnable() {
  active_ = true;
  PhysicsSystem::Instance().QueueCollider(this);
}

void Collider2D::OnDisable() {
  active_ = false;
  Detach();
}

void Collider2D::OnDestroy() {
  active_ = false;
  Detach();
  if (PhysicsSystem* system = PhysicsSystem::Current()) {
    // Forget the pairs this collider ignored.
    for (std::uint64_t id : ignoredPartners_) {
      // Pairs are keyed with the smaller id first: collider 7 erases (3, 7) for partner 3 and (7,
      // 9) for partner 9.
      const auto key = id < InstanceId() ? std::make_pair(id, InstanceId()) : std::make_pair(InstanceId(), id);
      system->ignored_.erase(key);
    }
  }
  ignoredPartners_.clear();
}

void Collider2D::OnLayerChanged() { Refilter(); }
