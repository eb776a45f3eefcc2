#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

class b2Body;
class b2Fixture;
class b2World;
class Collider2D;
class Joint2D;
class RigidBody2D;

// Owns the one 2D physics world (gravity -9.81, 1 unit = 1 metre, continuous collision off)
// and runs it once per fixed step, after the FixedUpdate hooks: Transforms of following
// bodies are synced in, the world steps, dynamic bodies write their poses out, then the
// contacts that began are delivered to both sides. The engine's start adds it with the other
// systems; an engine reset drops the world.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The engine's physics system. Physics used before the engine was started is reported,
  // and a system is added then so the caller still works.
  static PhysicsSystem& Instance();
  // The system if it exists, without creating it.
  static PhysicsSystem* Current();

  void OnFixedStep(float seconds) override;
  void OnReset() override;

  b2World& World();
  bool HasWorld() const { return world_ != nullptr; }
  // The static body that joints without a connected body hold on to.
  b2Body* GroundBody();

  // Brings pending colliders and joints into the world and syncs following bodies with
  // their Transforms; queries call it first.
  void SyncTransforms();
  void Step(float seconds);
  // Box2D's own step of the world as it stands, with the iterations Step uses: no syncing
  // with the Transforms, no contact delivery (benchmarks compare it with Step).
  void StepWorldOnly(float seconds);

  // Collider pairs that ignore each other (by instance id).
  void SetIgnore(Collider2D* a, Collider2D* b, bool ignore);
  bool IsIgnored(const Collider2D* a, const Collider2D* b) const;

  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t ContactCount() const;

  // Engine-internal registration by the components.
  void AddBody(RigidBody2D* body);
  void RemoveBody(RigidBody2D* body);
  // rebuild: the collider's shape or place changed; otherwise only its owner is checked.
  void QueueCollider(Collider2D* collider, bool rebuild = true);
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  void QueueJoint(Joint2D* joint);
  void QueueBodyColliders(RigidBody2D* body);
  void ForgetJoint(Joint2D* joint);
  void ForgetFixture(const b2Fixture* fixture);
  // A body with a rest rule or a rolling drag is looked at after each step.
  void TrackRest(RigidBody2D* body);
  // Wakes, at rest, every body frozen with this one.
  void Thaw(RigidBody2D* body);

  struct Impl;

 private:
  void FlushPending();
  void AttachCollider(Collider2D* collider);
  void SyncIn();
  void WriteOut(float seconds);
  void Deliver();
  void DropWorld();
  void UntrackRest(RigidBody2D* body);
  void ApplyRollingDrag(float seconds);
  void Rest(float seconds);
  bool GatherRestGroup(RigidBody2D* first, std::vector<RigidBody2D*>& group);

  std::unique_ptr<Impl> impl_;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::vector<RigidBody2D*> bodies_;
  std::vector<Collider2D*> colliders_;  // attached colliders that need a per-step check
  std::vector<Ref<Collider2D>> pendingColliders_;
  std::vector<Ref<Joint2D>> pendingJoints_;
  std::vector<Joint2D*> joints_;
  std::vector<RigidBody2D*> order_;  // bodies_, parents before children
  bool orderDirty_ = true;
  bool stepping_ = false;
  std::vector<RigidBody2D*> resting_;        // bodies with a rest rule or a rolling drag
  std::vector<Ref<RigidBody2D>> thawQueue_;  // frozen bodies touched during the step
  std::uint64_t restPass_ = 0;

  struct PairHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
      return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
  };
  std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash> ignored_;

  friend class Collider2D;
  friend class RigidBody2D;
  friend class Joint2D;
};
