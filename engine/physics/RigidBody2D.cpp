/*
 * Ties a scene component to a Box2D body. Settings live in the component's own fields, so they can
 * be changed before a body exists; EnsureBody makes the body from them and registers it with the
 * PhysicsSystem, and from then on the setters store the value and pass it on. Disabling keeps the
 * body but takes it out of the simulation, while DestroyBody hands the colliders back for a new
 * owner. Calls that push or move the body first thaw the group it was frozen with. The public
 * interface speaks degrees, Box2D radians.
 */
#include "engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"

namespace {
b2BodyType ToB2(BodyType2D t) {
  switch (t) {
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}
}  // namespace

// OnDestroy may have done this already; the second call finds body_ null and returns early.
RigidBody2D::~RigidBody2D() { DestroyBody(); }

bool RigidBody2D::Simulating() const { return simulated_ && active_; }

// Safe to repeat: an existing body is returned as it is. Gives null when there is no object or it
// is being destroyed, so callers must check.
b2Body* RigidBody2D::EnsureBody() {
  if (body_ != nullptr) return body_;
  if (gameObject() == nullptr || gameObject()->IsDestroyed()) return nullptr;
  PhysicsSystem& system = PhysicsSystem::Instance();
  const PhysicsPose pose = PhysicsPose::Of(*transform());
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position.Set(pose.position.x, pose.position.y);
  def.angle = pose.angle;
  def.enabled = Simulating();
  def.bullet = false;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = system.World().CreateBody(&def);
  // The sync's records start at the pose the body was created with, so that pose does not count as
  // a move of the Transform.
  lastPosition_ = pose.position;
  lastAngle_ = pose.angle;
  lastScale_ = pose.scale;
  syncedVersion_ = transform()->Version();
  // Must come after body_ is set, since ApplySettings does nothing without a body.
  ApplySettings();
  system.AddBody(this);
  // Colliders below that belonged to another body (or were static) now belong here.
  system.QueueBodyColliders(this);
  return body_;
}

void RigidBody2D::ApplySettings() {
  if (body_ == nullptr) return;
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angularDrag_);
  body_->SetFixedRotation(freezeRotation_);
  body_->SetLinearVelocity({pendingVelocity_.x, pendingVelocity_.y});
  body_->SetAngularVelocity(pendingAngularVelocity_ * Mathf::kDeg2Rad);
  ApplyMass();
}

// Lets Box2D work the mass out from the fixtures first, then, unless auto mass is on, scales the
// result to mass_. Has to run again after any Box2D call that resets the mass data.
void RigidBody2D::ApplyMass() {
  if (body_ == nullptr || bodyType_ != BodyType2D::Dynamic || frozen_) return;
  body_->ResetMassData();
  if (useAutoMass_) return;
  b2MassData md;
  body_->GetMassData(&md);
  // A dynamic body needs a positive mass, so zero or less becomes 0.0001 kg.
  const float wanted = mass_ > 0.0f ? mass_ : 1e-4f;
  const float c2 = b2Dot(md.center, md.center);
  if (body_->GetFixtureList() != nullptr && md.mass > 0.0f) {
    const float ratio = wanted / md.mass;
    md.I = (md.I - md.mass * c2) * ratio + wanted * c2;
  } else {
    // With no fixtures to take a shape from, the mass sits at the origin with no inertia, and
    // torques do not turn the body.
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.mass = wanted;
  body_->SetMassData(&md);
}

void RigidBody2D::UpdateEnabled() {
  if (body_ == nullptr) return;
  const bool on = Simulating();
  if (body_->IsEnabled() == on) return;
  if (on) {
    // Start from where the Transform is now.
    const PhysicsPose pose = PhysicsPose::Of(*transform());
    const float angle = PhysicsPose::Unwrap(pose.angle, lastAngle_);
    // Placed before it is enabled, because Box2D enters the fixtures into collision detection at
    // the pose the body has at that moment.
    body_->SetTransform({pose.position.x, pose.position.y}, angle);
    lastPosition_ = pose.position;
    lastAngle_ = angle;
    syncedVersion_ = transform()->Version();
  }
  body_->SetEnabled(on);
  if (on) body_->SetAwake(true);
}

void RigidBody2D::DestroyBody() {
  PhysicsSystem* system = PhysicsSystem::Current();
  // A world frees its bodies when it goes, so without one the pointer is only dropped.
  if (body_ == nullptr || system == nullptr || !system->HasWorld()) {
    body_ = nullptr;
    return;
  }
  // The colliders look for their new owner at the next sync.
  std::vector<Collider2D*> attached;
  // The list is swapped out first so the loop is unaffected by whatever Detach does to colliders_.
  attached.swap(colliders_);
  for (Collider2D* c : attached) {
    c->Detach();
    if (c->active_) system->QueueCollider(c);
  }
  system->RemoveBody(this);
  frozen_ = false;
  frozenWith_.reset();
  b2Body* body = body_;
  // Cleared before Box2D destroys the body, so callbacks fired by the destruction find no body
  // here.
  body_ = nullptr;
  system->World().DestroyBody(body);
}

void RigidBody2D::OnEnable() {
  active_ = true;
  if (body_ == nullptr) {
    EnsureBody();
  } else {
    UpdateEnabled();
  }
}

void RigidBody2D::OnDisable() {
  active_ = false;
  UpdateEnabled();
}

void RigidBody2D::OnDestroy() {
  active_ = false;
  DestroyBody();
}

// Without a body only the type is stored, and EnsureBody uses it later. The velocities are read
// before the switch and put back for a dynamic body.
void RigidBody2D::SetBodyType(BodyType2D type) {
  if (type == bodyType_) return;
  Thaw();
  bodyType_ = type;
  if (body_ == nullptr) return;
  const b2Vec2 v = body_->GetLinearVelocity();
  const float w = body_->GetAngularVelocity();
  body_->SetType(ToB2(type));
  if (type == BodyType2D::Dynamic) {
    body_->SetLinearVelocity(v);
    body_->SetAngularVelocity(w);
    body_->SetAwake(true);
  }
  // SetType makes Box2D recompute the mass from the fixtures, which would lose a mass set by hand.
  ApplyMass();
}

void RigidBody2D::SetSimulated(bool value) {
  if (simulated_ == value) return;
  Thaw();
  simulated_ = value;
  UpdateEnabled();
}

// Reads the real mass in the same cases in which ApplyMass sets it; otherwise the configured one.
float RigidBody2D::mass() const {
  if (body_ != nullptr && bodyType_ == BodyType2D::Dynamic && !frozen_) return body_->GetMass();
  return mass_;
}

void RigidBody2D::SetMass(float kilograms) {
  mass_ = kilograms;
  ApplyMass();
}

void RigidBody2D::SetUseAutoMass(bool value) {
  useAutoMass_ = value;
  ApplyMass();
}

void RigidBody2D::SetGravityScale(float value) {
  gravityScale_ = value;
  if (body_ != nullptr) body_->SetGravityScale(value);
}

void RigidBody2D::SetDrag(float value) {
  drag_ = value;
  if (body_ != nullptr) body_->SetLinearDamping(value);
}

void RigidBody2D::SetAngularDrag(float value) {
  angularDrag_ = value;
  if (body_ != nullptr) body_->SetAngularDamping(value);
}

void RigidBody2D::SetFreezeRotation(bool value) {
  freezeRotation_ = value;
  if (body_ != nullptr) body_->SetFixedRotation(value);
  // Changing fixed rotation also resets Box2D's mass data, so the set mass is applied again.
  ApplyMass();
}

Vector2 RigidBody2D::velocity() const {
  if (body_ == nullptr) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

// A zero velocity stops the body without thawing or waking it. The value is also kept for
// ApplySettings, so a body created later starts with it.
void RigidBody2D::SetVelocity(Vector2 v) {
  pendingVelocity_ = v;
  if (v.SqrMagnitude() > 0.0f) Thaw();
  if (body_ == nullptr || bodyType_ == BodyType2D::Static) return;
  body_->SetLinearVelocity({v.x, v.y});
  if (v.SqrMagnitude() > 0.0f) body_->SetAwake(true);
}

float RigidBody2D::angularVelocity() const {
  if (body_ == nullptr) return pendingAngularVelocity_;
  return body_->GetAngularVelocity() * Mathf::kRad2Deg;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  pendingAngularVelocity_ = degreesPerSecond;
  if (degreesPerSecond != 0.0f) Thaw();
  if (body_ == nullptr || bodyType_ == BodyType2D::Static) return;
  body_->SetAngularVelocity(degreesPerSecond * Mathf::kDeg2Rad);
  if (degreesPerSecond != 0.0f) body_->SetAwake(true);
}

Vector2 RigidBody2D::position() const {
  if (body_ == nullptr) {
    const Vector3 p = transform()->position();
    return {p.x, p.y};
  }
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float RigidBody2D::rotation() const {
  if (body_ == nullptr) return PhysicsPose::Of(*transform()).angle * Mathf::kRad2Deg;
  return body_->GetAngle() * Mathf::kRad2Deg;
}

Vector2 RigidBody2D::worldCenterOfMass() const {
  if (body_ == nullptr) return position();
  const b2Vec2 c = body_->GetWorldCenter();
  return {c.x, c.y};
}

// An impulse changes the velocity at once: 10 on a 2 kg body adds 5 units a second. The same
// number as a force adds 0.1 over a 0.02 s step.
void RigidBody2D::AddForce(Vector2 force, ForceMode2D mode) {
  Thaw();
  if (body_ == nullptr || bodyType_ != BodyType2D::Dynamic || !Simulating()) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  } else {
    body_->ApplyForceToCenter({force.x, force.y}, true);
  }
}

void RigidBody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  Thaw();
  if (body_ == nullptr || bodyType_ != BodyType2D::Dynamic || !Simulating()) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
  } else {
    body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
  }
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
  Thaw();
  if (body_ == nullptr || bodyType_ != BodyType2D::Dynamic || !Simulating()) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

// Only records the target, and a second call before the step replaces the first; the body itself
// is not touched here.
void RigidBody2D::MovePosition(Vector2 worldPosition) {
  Thaw();
  hasMovePosition_ = true;
  movePosition_ = worldPosition;
}

void RigidBody2D::MoveRotation(float degrees) {
  Thaw();
  hasMoveRotation_ = true;
  moveRotation_ = degrees * Mathf::kDeg2Rad;
}

bool RigidBody2D::IsSleeping() const { return body_ == nullptr || !body_->IsAwake(); }

void RigidBody2D::WakeUp() {
  Thaw();
  if (body_ != nullptr && bodyType_ != BodyType2D::Static) body_->SetAwake(true);
}

// Box2D also zeroes the velocities and pending forces of a body put to sleep.
void RigidBody2D::Sleep() {
  if (body_ != nullptr) body_->SetAwake(false);
}

void RigidBody2D::SetRestRule(const RestRule2D& rule) {
  restRule_ = rule;
  hasRestRule_ = true;
  slowSeconds_ = asleepSeconds_ = 0.0f;
  if (body_ != nullptr) PhysicsSystem::Instance().TrackRest(this);
}

// Thaws while the rule still stands, so no body stays frozen without one.
void RigidBody2D::ClearRestRule() {
  Thaw();
  hasRestRule_ = false;
}

void RigidBody2D::SetRollingDrag(float radiansPerSecondSquared) {
  rollingDrag_ = radiansPerSecondSquared > 0.0f ? radiansPerSecondSquared : 0.0f;
  if (body_ != nullptr) PhysicsSystem::Instance().TrackRest(this);
}

void RigidBody2D::Thaw() {
  if (!frozen_) return;
  if (PhysicsSystem* system = PhysicsSystem::Current()) {
    system->Thaw(this);
  } else {
    // With no system left there is no group to wake, so just this body's own state is cleared.
    frozen_ = false;
    frozenWith_.reset();
  }
}
