/*
 * Runs the Box2D world and keeps it in step with Transforms, rigid bodies, colliders and joints. A
 * step first takes changed Transforms in and builds queued colliders and joints, then turns
 * requested moves into velocities and steps the world. After that it writes poses back, puts
 * resting groups to sleep or freezes them, matches triggers that Box2D leaves out, and only then
 * calls the contact hooks. Box2D callbacks during the step merely record what happened. Components
 * hold raw pointers into the world, so DropWorld clears them before the world goes.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Console.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

namespace {
// The live system's, set and cleared by its own lifetime: nothing to reset.
PhysicsSystem* current = nullptr;

// Solver passes for each step. Step and StepWorldOnly share them, so both ask the same work of
// Box2D.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider2D* a, const Collider2D* b) {
  const std::uint64_t x = a->InstanceId();
  const std::uint64_t y = b->InstanceId();
  // The smaller id goes first, so (7, 3) and (3, 7) give the same key and a pair is found
  // whichever way round Box2D reports it.
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

bool SamePose(b2Vec2 p, float angle, Vector2 lastP, float lastAngle) {
  // Exact on purpose: a body the solver left alone compares equal and WriteOut can skip it. SyncIn
  // adds its own tolerance.
  return p.x == lastP.x && p.y == lastP.y && angle == lastAngle;
}

int DepthOf(const GameObject* o) {
  int d = 0;
  for (const GameObject* p = o->parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}

// A contact that began during the step, delivered after it.
struct ContactEvent {
  // References and not pointers, because a hook called for an earlier event may destroy these
  // colliders before their turn.
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool trigger = false;
  Vector2 velocityOfBRelativeToA;
  Vector2 normal;  // from a towards b
  std::array<Vector2, 2> points{};
  std::array<float, 2> separations{};
  int pointCount = 0;
};

// Every component of the object and, when the collider's body is on another object, of that
// object too: the receivers of one side's contact hook.
// The components of the collider's object, then of its body's object, that hear of contacts.
void CollectReceivers(Collider2D* c, std::vector<Ref<Component>>& out) {
  // The caller reuses one vector for all events, so the last side's receivers have to go first.
  out.clear();
  GameObject* o = c->gameObject();
  for (const auto& comp : o->components()) {
    if (dynamic_cast<ContactReceiver*>(comp.get()) != nullptr) out.emplace_back(comp.get());
  }
  RigidBody2D* body = c->attachedRigidbody();
  // With the body on the same object, its components are already listed and would be called twice.
  if (body != nullptr && body->gameObject() != o) {
    for (const auto& comp : body->gameObject()->components()) {
      if (dynamic_cast<ContactReceiver*>(comp.get()) != nullptr) out.emplace_back(comp.get());
    }
  }
}
}  // namespace

// The one object that Box2D calls back as contact filter, contact listener and destruction
// listener. The world is locked during a step, so the contact callbacks count, record and queue,
// and the system acts once the step is over.
struct PhysicsSystem::Impl : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
  explicit Impl(PhysicsSystem* owner) : system(owner) {}

  // Each fixture carries its object's layer in its filter's group field.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    // The group index is used as a plain layer number. Box2D's own meaning for it (same group
    // always or never collides) does not apply, since this override replaces the default filter.
    if (!PhysicsLayers::Collides(fa->GetFilterData().groupIndex, fb->GetFilterData().groupIndex)) return false;
    // Most calls can end here without building a key from the two instance ids.
    if (system->ignored_.empty()) return true;
    const Collider2D* ca = ColliderOf(fa);
    const Collider2D* cb = ColliderOf(fb);
    return ca == nullptr || cb == nullptr || system->ignored_.count(PairKey(ca, cb)) == 0;
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (ca == nullptr || cb == nullptr || ca == cb) return;
    if (!fa->IsSensor() && !fb->IsSensor()) {
      // Either fixture may belong to the frozen body, so both orders are tried. This comes before
      // the count below, so a hit by a further piece of the same collider wakes it too.
      ThawIfStruck(fa->GetBody(), fb->GetBody());
      ThawIfStruck(fb->GetBody(), fa->GetBody());
    }
    // The count is by collider pair, not by fixture pair. A collider of two pieces landing on a
    // floor counts 1 and raises an event, then 2 and raises none. The pair is forgotten only when
    // both pieces have left, and the next touch is an event again.
    if (++touching[PairKey(ca, cb)] != 1) return;  // the pair already touches through another piece
    ContactEvent e;
    e.a = ca;
    e.b = cb;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    // Sensors have no contact points, so the spot halfway between the two centres of mass stands
    // in. For solid contacts the first contact point replaces it below.
    b2Vec2 at = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    if (!e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
      e.normal = {wm.normal.x, wm.normal.y};
      for (int i = 0; i < e.pointCount; ++i) {
        e.points[static_cast<std::size_t>(i)] = {wm.points[i].x, wm.points[i].y};
        e.separations[static_cast<std::size_t>(i)] = wm.separations[i];
      }
      if (e.pointCount > 0) at = wm.points[0];
    }
    // Taken at one shared point, so spin counts as well. Box2D begins contacts before it solves
    // them, so this is the speed of the impact and not of the rebound.
    const b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
    e.velocityOfBRelativeToA = {rel.x, rel.y};
    events.push_back(std::move(e));
  }

  // A frozen body that a moving one runs into wakes once the step is over.
  void ThawIfStruck(b2Body* still, b2Body* moving) {
    // A frozen body is a static one to Box2D, so its type alone does not tell it from real
    // scenery; frozen_ does. A body's type cannot change while the world is locked, so it is
    // queued and Rest thaws it.
    if (still->GetType() != b2_staticBody || moving->GetType() != b2_dynamicBody || !moving->IsAwake()) return;
    auto* body = reinterpret_cast<RigidBody2D*>(still->GetUserData().pointer);
    if (body != nullptr && body->frozen_) system->thawQueue_.emplace_back(body);
  }

  void EndContact(b2Contact* contact) override {
    // Box2D also calls this when a touching contact is destroyed, for example with its fixture or
    // when a body changes type, so the counts stay balanced.
    Untouch(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
  }

  void SayGoodbye(b2Joint* joint) override {
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    // Box2D calls this for joints that vanish along with one of their bodies, not for those
    // destroyed directly. The joint is queued again, and FlushPending decides whether it can be
    // rebuilt or is broken because its connected body is gone.
    if (j != nullptr && j->joint_ == joint) {
      j->joint_ = nullptr;
      system->QueueJoint(j);
    }
  }

  void SayGoodbye(b2Fixture* fixture) override {
    // Goes first, while the fixture can still tell which collider it belongs to.
    Forget(fixture);
    Collider2D* c = ColliderOf(fixture);
    if (c == nullptr) return;
    auto& list = c->fixtures_;
    list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
  }

  // The world only reports overlaps that involve a dynamic body. Triggers on kinematic or
  // static bodies are matched here against kinematic and static fixtures (at least one side
  // kinematic) after each step.
  void ScanStillTriggers(b2World& world) {
    std::set<std::pair<b2Fixture*, b2Fixture*>> now;
    struct Query : b2QueryCallback {
      Impl* impl = nullptr;
      b2Fixture* sensor = nullptr;
      std::set<std::pair<b2Fixture*, b2Fixture*>>* found = nullptr;
      bool ReportFixture(b2Fixture* f) override {
        b2Body* a = sensor->GetBody();
        b2Body* b = f->GetBody();
        // Pairs with a dynamic body are left to Box2D's own contacts; counting them here as well
        // would count them twice.
        if (a == b || b->GetType() == b2_dynamicBody || !b->IsEnabled()) return true;
        if (a->GetType() != b2_kinematicBody && b->GetType() != b2_kinematicBody) return true;
        // When both are sensors, each finds the other in its own query. Going by address, just one
        // of the two finds is kept.
        if (f->IsSensor() && f < sensor) return true;  // the pair is seen from the other side
        if (!impl->ShouldCollide(sensor, f)) return true;
        if (!b2TestOverlap(sensor->GetShape(), 0, f->GetShape(), 0, a->GetTransform(), b->GetTransform())) return true;
        // Stored in address order, so the same overlap gives an equal entry in the next step and
        // can be compared with stillPairs.
        found->insert(sensor < f ? std::make_pair(sensor, f) : std::make_pair(f, sensor));
        return true;
      }
    } query;
    query.impl = this;
    query.found = &now;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
      if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
      for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (!f->IsSensor() || ColliderOf(f) == nullptr) continue;
        query.sensor = f;
        world.QueryAABB(&query, f->GetAABB(0));
      }
    }
    // Overlaps of the last step that were not found again have ended. They give up their count
    // before new ones are added.
    for (const auto& pair : stillPairs) {
      if (now.count(pair) == 0) Untouch(ColliderOf(pair.first), ColliderOf(pair.second));
    }
    for (const auto& pair : now) {
      if (stillPairs.count(pair) != 0) continue;
      Collider2D* ca = ColliderOf(pair.first);
      Collider2D* cb = ColliderOf(pair.second);
      // Shares the counter with BeginContact, so a pair that already touches through another piece
      // raises no second event. The tests before the increment match those in Untouch, so whatever
      // is counted here can be taken off again.
      if (ca == nullptr || cb == nullptr || ca == cb || ++touching[PairKey(ca, cb)] != 1) continue;
      ContactEvent e;
      e.a = ca;
      e.b = cb;
      e.trigger = true;
      const b2Vec2 rel = pair.second->GetBody()->GetLinearVelocity() - pair.first->GetBody()->GetLinearVelocity();
      e.velocityOfBRelativeToA = {rel.x, rel.y};
      events.push_back(std::move(e));
    }
    stillPairs.swap(now);
  }

  void Untouch(const Collider2D* ca, const Collider2D* cb) {
    if (ca == nullptr || cb == nullptr || ca == cb) return;
    auto it = touching.find(PairKey(ca, cb));
    // The entry goes at zero, so the map holds just the pairs that touch now and the next touch
    // counts from 1 again.
    if (it != touching.end() && --it->second <= 0) touching.erase(it);
  }

  // A fixture is about to go: its still-trigger overlaps end.
  void Forget(const b2Fixture* f) {
    // The pairs hold raw fixture pointers. One left behind would dangle, and a new fixture at the
    // same address could be taken for the old one.
    for (auto it = stillPairs.begin(); it != stillPairs.end();) {
      if (it->first == f || it->second == f) {
        Untouch(ColliderOf(it->first), ColliderOf(it->second));
        it = stillPairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  PhysicsSystem* system;
  std::vector<ContactEvent> events;
  // The overlaps that the last scan found, kept to tell beginnings and ends apart.
  std::set<std::pair<b2Fixture*, b2Fixture*>> stillPairs;
  // Number of touching fixture pairs for each pair of colliders; an absent entry means they do not
  // touch.
  std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, PairHash> touching;
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(this)) {
  // The contact filter asks PhysicsLayers::Collides, which does not load the table itself, so it
  // must be there before the first step.
  PhysicsLayers::EnsureLoaded();
  if (current == nullptr) current = this;
}

PhysicsSystem::~PhysicsSystem() {
  // The world holds raw pointers to impl_ as its listener, so it is dropped here, before the
  // members are destroyed.
  DropWorld();
  if (current == this) current = nullptr;
}

PhysicsSystem& PhysicsSystem::Instance() {
  if (current != nullptr) return *current;
  // A registered system need not be the current one, since the constructor takes that place only
  // when it is free.
  if (auto* existing = EngineSystems::Get<PhysicsSystem>()) {
    current = existing;
    return *existing;
  }
  Console::Error("Physics is used before the engine was started: a physics system is added now");
  auto* added = static_cast<PhysicsSystem*>(EngineSystems::Add(std::make_unique<PhysicsSystem>()));
  current = added;
  return *added;
}

b2World& PhysicsSystem::World() {
  if (!world_) {
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    // Without continuous physics Box2D adds no time-of-impact steps: contacts come from where
    // bodies are at each step, not from the path between.
    world_->SetContinuousPhysics(false);
    world_->SetContactFilter(impl_.get());
    world_->SetContactListener(impl_.get());
    world_->SetDestructionListener(impl_.get());
  }
  return *world_;
}

b2Body* PhysicsSystem::GroundBody() {
  // Made on first request and kept until DropWorld. It carries no user data, so code that looks
  // for a RigidBody2D on a joint's other body has to expect null.
  if (ground_ == nullptr) {
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = World().CreateBody(&def);
  }
  return ground_;
}

std::size_t PhysicsSystem::ContactCount() const {
  return world_ ? static_cast<std::size_t>(world_->GetContactCount()) : 0;
}

void PhysicsSystem::DropWorld() {
  // Components keep pointers into the world: clear them before it goes.
  auto forget = [](Collider2D* c) {
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->staticBody_ = nullptr;
    // The largest index marks a collider that is in no list, because it fails the range check made
    // before each use.
    c->systemIndex_ = static_cast<std::size_t>(-1);
  };
  for (RigidBody2D* b : bodies_) {
    for (Collider2D* c : b->colliders_) forget(c);
    b->body_ = nullptr;
    b->colliders_.clear();
    b->systemIndex_ = static_cast<std::size_t>(-1);
  }
  for (Collider2D* c : colliders_) forget(c);
  for (Joint2D* j : joints_) j->joint_ = nullptr;
  if (world_) {
    // The lists above need not hold each collider that has fixtures, so the world is walked too.
    // This has to happen while its bodies still exist.
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
      for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (Collider2D* c = ColliderOf(f)) forget(c);
      }
    }
  }
  bodies_.clear();
  colliders_.clear();
  joints_.clear();
  order_.clear();
  for (RigidBody2D* b : resting_) b->restIndex_ = static_cast<std::size_t>(-1);
  resting_.clear();
  thawQueue_.clear();
  pendingColliders_.clear();
  pendingJoints_.clear();
  ignored_.clear();
  impl_->events.clear();
  impl_->touching.clear();
  impl_->stillPairs.clear();
  ground_ = nullptr;
  world_.reset();
  // order_ was emptied, so the next WriteOut has to sort afresh.
  orderDirty_ = true;
}

void PhysicsSystem::OnReset() {
  DropWorld();
  // Changes that the game made to the layer matrix end with the world they were made for.
  PhysicsLayers::RestoreLoaded();
}

void PhysicsSystem::AddBody(RigidBody2D* body) {
  // A body is in the list when the slot it remembers really holds it. That makes adding twice
  // harmless and needs no search.
  if (body->systemIndex_ < bodies_.size() && bodies_[body->systemIndex_] == body) return;
  body->systemIndex_ = bodies_.size();
  bodies_.push_back(body);
  orderDirty_ = true;
  // Comes after the body is listed, because TrackRest turns away bodies that are not.
  TrackRest(body);
}

void PhysicsSystem::RemoveBody(RigidBody2D* body) {
  const std::size_t i = body->systemIndex_;
  if (i >= bodies_.size() || bodies_[i] != body) return;
  // The last body fills the gap: removing B from A, B, C, D gives A, D, C, and D now remembers
  // slot 1. When the body is itself the last, it gets its own slot back for a moment, so its index
  // must be cleared after this and not before.
  bodies_[i] = bodies_.back();
  bodies_[i]->systemIndex_ = i;
  bodies_.pop_back();
  body->systemIndex_ = static_cast<std::size_t>(-1);
  orderDirty_ = true;
  UntrackRest(body);
}

void PhysicsSystem::TrackRest(RigidBody2D* body) {
  // Only bodies with a rest rule or rolling drag are tracked, so the work of each step on resting
  // bodies skips the others.
  if (!body->hasRestRule_ && !(body->rollingDrag_ > 0.0f)) return;
  if (body->restIndex_ < resting_.size() && resting_[body->restIndex_] == body) return;
  if (body->systemIndex_ >= bodies_.size() || bodies_[body->systemIndex_] != body) return;
  body->restIndex_ = resting_.size();
  resting_.push_back(body);
}

void PhysicsSystem::UntrackRest(RigidBody2D* body) {
  const std::size_t i = body->restIndex_;
  // The same swap with the last entry as in RemoveBody, so the order of resting_ is not kept.
  if (i >= resting_.size() || resting_[i] != body) return;
  resting_[i] = resting_.back();
  resting_[i]->restIndex_ = i;
  resting_.pop_back();
  body->restIndex_ = static_cast<std::size_t>(-1);
}

void PhysicsSystem::Thaw(RigidBody2D* body) {
  if (!body->frozen_) return;
  const auto group = body->frozenWith_;  // a copy: each member drops its own
  std::vector<RigidBody2D*> members;
  if (group) {
    for (const auto& ref : *group) {
      if (RigidBody2D* m = ref.Get()) members.push_back(m);
    }
  }
  // The body that was asked for wakes even if its group is missing or no longer names it.
  if (std::find(members.begin(), members.end(), body) == members.end()) members.push_back(body);
  for (RigidBody2D* m : members) {
    // Skips members that have been thawed already, so their velocity is not wiped a second time.
    if (!m->frozen_) continue;
    m->frozen_ = false;
    m->frozenWith_.reset();
    // Both clocks start again, so the group has to be slow for the full time before it may sleep.
    m->slowSeconds_ = m->asleepSeconds_ = 0.0f;
    b2Body* b = m->body_;
    if (b == nullptr) continue;
    // It went to sleep at rest and wakes at rest: no jump.
    b->SetType(b2_dynamicBody);  // only dynamic bodies freeze
    // Its contacts went when it froze. Re-enabling it has the world find them at the start of
    // the next step, so what it lies on holds it from that step on instead of the one after.
    if (b->IsEnabled()) {
      b->SetEnabled(false);
      b->SetEnabled(true);
    }
    b->SetLinearVelocity({0.0f, 0.0f});
    b->SetAngularVelocity(0.0f);
    // Changing the type makes Box2D work out the mass from the fixtures again, so ApplyMass has to
    // run after it.
    m->ApplyMass();
    b->SetAwake(true);
  }
}

void PhysicsSystem::ApplyRollingDrag(float seconds) {
  for (RigidBody2D* b : resting_) {
    b2Body* body = b->body_;
    if (!(b->rollingDrag_ > 0.0f) || body == nullptr || !body->IsAwake() || body->GetType() != b2_dynamicBody) continue;
    const float w = body->GetAngularVelocity();
    if (w == 0.0f) continue;
    bool touching = false;
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr && !touching; e = e->next) {
      // Box2D's list also holds contacts whose bounding boxes merely overlap, so each is asked
      // whether it touches. Sensors give nothing to roll on.
      touching =
          e->contact->IsTouching() && !e->contact->GetFixtureA()->IsSensor() && !e->contact->GetFixtureB()->IsSensor();
    }
    if (!touching) continue;
    const float slow = b->rollingDrag_ * seconds;
    // The drag takes a fixed amount off the spin and not a share of it. With a drag of 2 and a
    // step of 0.02 s it is 0.04: a spin of -1 becomes -0.96, and one of 0.03 becomes 0 instead of
    // turning the other way.
    body->SetAngularVelocity(std::fabs(w) <= slow ? 0.0f : w - std::copysign(slow, w));
  }
}

// The bodies joined to `first` or lying on it, and on those, and so on; whether they may rest
// by their rules (none is held by a driven body or touched by a moving one without a rule).
bool PhysicsSystem::GatherRestGroup(RigidBody2D* first, std::vector<RigidBody2D*>& group) {
  group.clear();
  group.push_back(first);
  // A mark equal to the number of this pass means visited. Rest raises the number for each pass,
  // so old marks need no clearing.
  first->restMark_ = restPass_;
  bool rests = true;
  // The group is also the work list: bodies added below are visited in turn. The loop goes by
  // index because push_back may move the vector's storage.
  for (std::size_t i = 0; i < group.size(); ++i) {
    for (b2JointEdge* e = group[i]->body_->GetJointList(); e != nullptr; e = e->next) {
      b2Body* other = e->other;
      if (!other->IsEnabled() || other->GetType() == b2_staticBody) continue;  // held by the world or frozen
      auto* rb = reinterpret_cast<RigidBody2D*>(other->GetUserData().pointer);
      // The search goes on after a refusal, so that the whole group gets marked and Rest does not
      // gather it again from another member in this pass.
      if (other->GetType() != b2_dynamicBody || rb == nullptr || !rb->hasRestRule_) rests = false;
      if (rb == nullptr || rb->restMark_ == restPass_) continue;
      rb->restMark_ = restPass_;
      group.push_back(rb);
    }
    // Bodies lying on each other rest together: one put to sleep under a moving one would
    // only be woken again (and would hold back that one's own sleep).
    for (b2ContactEdge* e = group[i]->body_->GetContactList(); e != nullptr; e = e->next) {
      b2Body* other = e->other;
      if (other->GetType() != b2_dynamicBody || !e->contact->IsTouching() || e->contact->GetFixtureA()->IsSensor() ||
          e->contact->GetFixtureB()->IsSensor()) {
        continue;
      }
      auto* rb = reinterpret_cast<RigidBody2D*>(other->GetUserData().pointer);
      if (rb == nullptr || !rb->hasRestRule_) {
        // A sleeping neighbour without a rule does not stand in the way, but it does not join the
        // group either.
        if (other->IsAwake()) rests = false;
        continue;
      }
      if (rb->restMark_ == restPass_) continue;
      rb->restMark_ = restPass_;
      group.push_back(rb);
    }
  }
  return rests;
}

void PhysicsSystem::Rest(float seconds) {
  // Bodies struck during the step wake first, so the clocks below already see them as dynamic and
  // awake.
  if (!thawQueue_.empty()) {
    std::vector<Ref<RigidBody2D>> list;
    list.swap(thawQueue_);
    for (const auto& ref : list) {
      if (RigidBody2D* b = ref.Get()) b->Thaw();
    }
  }
  bool due = false;
  for (RigidBody2D* b : resting_) {
    b2Body* body = b->body_;
    if (!b->hasRestRule_ || b->frozen_) continue;
    if (body == nullptr || !body->IsEnabled() || body->GetType() != b2_dynamicBody) {
      // A body that is disabled or not dynamic builds up no rest time, so it starts from zero when
      // it takes part again.
      b->slowSeconds_ = b->asleepSeconds_ = 0.0f;
      continue;
    }
    const RestRule2D& rule = b->restRule_;
    if (body->IsAwake()) {
      b->asleepSeconds_ = 0.0f;
      const b2Vec2 v = body->GetLinearVelocity();
      // The squares are compared, which spares a root: a limit of 0.1 means a squared speed below
      // 0.01. The spin has to be under its limit as well.
      const bool slow = b2Dot(v, v) < rule.linearSpeed * rule.linearSpeed &&
                        std::fabs(body->GetAngularVelocity()) < rule.angularSpeed;
      // One step that is too fast clears the clock. A rule of 0.5 s at steps of 0.02 s therefore
      // takes about 25 slow steps in a row.
      b->slowSeconds_ = slow ? b->slowSeconds_ + seconds : 0.0f;
      due = due || b->slowSeconds_ >= rule.seconds;
    } else {
      b->asleepSeconds_ += seconds;
      due = due || b->asleepSeconds_ >= rule.frozenAfter;
    }
  }
  // Groups are costly to gather, so this is done only in a step where at least one body has waited
  // long enough.
  if (!due) return;
  ++restPass_;
  std::vector<RigidBody2D*> group;
  for (std::size_t k = 0; k < resting_.size(); ++k) {
    RigidBody2D* b = resting_[k];
    b2Body* body = b->body_;
    if (!b->hasRestRule_ || b->frozen_ || b->restMark_ == restPass_ || body == nullptr || !body->IsEnabled() ||
        body->GetType() != b2_dynamicBody) {
      continue;
    }
    // Awake bodies are measured by their slow time, sleeping ones by how long they have slept. A
    // body that is not due starts no group but can still be drawn into another's.
    if (body->IsAwake() ? b->slowSeconds_ < b->restRule_.seconds : b->asleepSeconds_ < b->restRule_.frozenAfter) {
      continue;
    }
    if (!GatherRestGroup(b, group)) continue;
    bool sleep = true;
    bool freeze = true;
    for (const RigidBody2D* m : group) {
      // One awake member rules out freezing, and one that has not been slow for long enough rules
      // out sleep. Members already asleep do not hold back the sleep of the rest, but each has to
      // reach its own time before the group freezes.
      if (m->body_->IsAwake()) {
        freeze = false;
        sleep = sleep && m->slowSeconds_ >= m->restRule_.seconds;
      } else {
        freeze = freeze && m->asleepSeconds_ >= m->restRule_.frozenAfter;
      }
    }
    if (freeze) {
      // All members share this one list, so thawing any of them finds and wakes the whole group.
      auto with = std::make_shared<std::vector<Ref<RigidBody2D>>>(group.begin(), group.end());
      for (RigidBody2D* m : group) {
        m->body_->SetType(b2_staticBody);  // keeps its pose; its contacts go
        m->frozen_ = true;
        m->frozenWith_ = with;
        m->asleepSeconds_ = 0.0f;
      }
    } else if (sleep) {
      // At these speeds stopping is not seen. The slow time is kept: a moving body that
      // touches this group wakes it again, and it falls asleep once that one has too.
      for (RigidBody2D* m : group) m->body_->SetAwake(false);
    }
  }
}

void PhysicsSystem::AddCollider(Collider2D* c) {
  // colliders_ holds just those colliders whose own Transform SyncIn must watch: static ones and
  // those on a child of their body's object. Membership is tested as in AddBody.
  if (c->systemIndex_ < colliders_.size() && colliders_[c->systemIndex_] == c) return;
  c->systemIndex_ = colliders_.size();
  colliders_.push_back(c);
}

void PhysicsSystem::RemoveCollider(Collider2D* c) {
  const std::size_t i = c->systemIndex_;
  if (i >= colliders_.size() || colliders_[i] != c) return;
  colliders_[i] = colliders_.back();
  colliders_[i]->systemIndex_ = i;
  colliders_.pop_back();
  c->systemIndex_ = static_cast<std::size_t>(-1);
}

void PhysicsSystem::QueueCollider(Collider2D* c, bool rebuild) {
  // A wish to rebuild sticks: a later call without it does not cancel one that is already waiting.
  c->rebuild_ = c->rebuild_ || rebuild;
  // A collider waits in the queue once, however many changes are made before the flush.
  if (c->pending_) return;
  c->pending_ = true;
  pendingColliders_.emplace_back(c);
}

void PhysicsSystem::QueueJoint(Joint2D* j) {
  if (j->pending_) return;
  j->pending_ = true;
  pendingJoints_.emplace_back(j);
}

void PhysicsSystem::ForgetFixture(const b2Fixture* fixture) {
  if (!impl_->stillPairs.empty()) impl_->Forget(fixture);
}

void PhysicsSystem::ForgetJoint(Joint2D* j) {
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

void PhysicsSystem::QueueBodyColliders(RigidBody2D* body) {
  GameObject* o = body->gameObject();
  if (o == nullptr) return;
  // Two sets are queued: the active colliders on or below the body's object, which may have to
  // join it, and those attached to it now, which may have to leave. One found in both is queued
  // once, thanks to pending_.
  for (Collider2D* c : o->GetComponentsInChildren<Collider2D>(false)) {
    if (c->active_) QueueCollider(c, false);
  }
  for (Collider2D* c : body->colliders_) QueueCollider(c, false);
}

void PhysicsSystem::SetIgnore(Collider2D* a, Collider2D* b, bool ignore) {
  if (a == nullptr || b == nullptr || a == b) return;
  const auto key = PairKey(a, b);
  if (ignore) {
    // The early return keeps the partner lists free of duplicates when the same pair is ignored
    // twice.
    if (!ignored_.insert(key).second) return;
    a->ignoredPartners_.push_back(b->InstanceId());
    b->ignoredPartners_.push_back(a->InstanceId());
  } else {
    if (ignored_.erase(key) == 0) return;
    auto drop = [](std::vector<std::uint64_t>& v, std::uint64_t id) {
      v.erase(std::remove(v.begin(), v.end(), id), v.end());
    };
    drop(a->ignoredPartners_, b->InstanceId());
    drop(b->ignoredPartners_, a->InstanceId());
  }
  // Box2D asks the filter when a pair forms or is flagged for it, so a contact that already exists
  // would otherwise keep the old answer.
  a->Refilter();
  b->Refilter();
}

bool PhysicsSystem::IsIgnored(const Collider2D* a, const Collider2D* b) const {
  if (a == nullptr || b == nullptr || a == b) return false;
  return ignored_.count(PairKey(a, b)) != 0;
}

void PhysicsSystem::AttachCollider(Collider2D* c) {
  GameObject* o = c->gameObject();
  RigidBody2D* rb = nullptr;
  // The nearest RigidBody2D counts, from the collider's own object upwards. With none on the way
  // up, the collider gets a static body of its own.
  for (GameObject* p = o; p != nullptr && rb == nullptr; p = p->parent()) rb = p->GetComponent<RigidBody2D>();
  const bool attached = c->body_ != nullptr || c->staticBody_ != nullptr;
  const bool rebuild = c->rebuild_;
  c->rebuild_ = false;
  // This also covers static colliders: with no body above them, rb and body_ are both null.
  if (attached && !rebuild && rb == c->body_) return;  // already where it belongs
  c->Detach();

  // Collider-local to body-local mapping.
  const PhysicsPose own = PhysicsPose::Of(*o->transform());
  // A 2 by 3 matrix: f[0], f[1] is the x column, f[2], f[3] the y column, f[4], f[5] the offset.
  // On the body's own object just the scale is left, since the Box2D body carries position and
  // rotation but cannot carry scale.
  float f[6] = {own.scale.x, 0.0f, 0.0f, own.scale.y, 0.0f, 0.0f};
  b2Body* body = nullptr;
  if (rb != nullptr) {
    body = rb->EnsureBody();
    if (body == nullptr) return;
    if (rb->gameObject() != o) {
      const PhysicsPose bp = PhysicsPose::Of(*rb->gameObject()->transform());
      // Turns the collider's world placement back by the body's angle. For a body at (2, 0) turned
      // by 90 degrees and a child at (5, 1), the difference (3, 1) becomes the offset (1, -3). The
      // body's scale is not divided out, so the shapes keep their world size.
      const float cs = std::cos(-bp.angle);
      const float sn = std::sin(-bp.angle);
      const float tx = own.position.x - bp.position.x;
      const float ty = own.position.y - bp.position.y;
      f[0] = cs * own.m[0] - sn * own.m[1];
      f[1] = sn * own.m[0] + cs * own.m[1];
      f[2] = cs * own.m[2] - sn * own.m[3];
      f[3] = sn * own.m[2] + cs * own.m[3];
      f[4] = cs * tx - sn * ty;
      f[5] = sn * tx + cs * ty;
    }
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(own.position.x, own.position.y);
    def.angle = own.angle;
    body = World().CreateBody(&def);
    c->staticBody_ = body;
  }
  // Remembered so that SyncIn can tell whether the collider has since moved on its body or changed
  // scale.
  std::copy(f, f + 6, c->frame_);

  std::vector<ColliderShape> shapes;
  c->BuildShapes(shapes);
  // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 at scale
  // (2, 3) becomes 1.5.
  const float radiusScale = std::max(std::sqrt(f[0] * f[0] + f[1] * f[1]), std::sqrt(f[2] * f[2] + f[3] * f[3]));
  auto map = [&](Vector2 p) { return b2Vec2(f[0] * p.x + f[2] * p.y + f[4], f[1] * p.x + f[3] * p.y + f[5]); };
  for (const ColliderShape& s : shapes) {
    b2FixtureDef def;
    def.density = c->density_;
    def.friction = c->friction_;
    def.restitution = c->bounciness_;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
    def.filter.groupIndex = static_cast<int16>(o->layer());
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (s.circle) {
      circle.m_p = map(s.center);
      circle.m_radius = s.radius * radiusScale;
      // Circles too small for Box2D's tolerance are left out. The negated test drops a NaN radius
      // as well.
      if (!(circle.m_radius > b2_linearSlop * 0.5f)) continue;
      def.shape = &circle;
    } else {
      // Box2D takes polygons of 3 up to b2_maxPolygonVertices corners; others get no fixture.
      if (s.points.size() < 3 || s.points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) continue;
      b2Vec2 pts[b2_maxPolygonVertices];
      const int n = static_cast<int>(s.points.size());
      float area = 0.0f;
      for (int i = 0; i < n; ++i) pts[i] = map(s.points[static_cast<std::size_t>(i)]);
      int distinct = 0;
      for (int i = 0; i < n; ++i) {
        const b2Vec2 a = pts[i];
        const b2Vec2 b = pts[(i + 1) % n];
        // Sums to twice the signed area: a unit square gives 2 or -2. A mirrored collider turns
        // its corners the other way round, hence the absolute value below.
        area += a.x * b.y - b.x * a.y;
        // Box2D welds corners closer than half its slop and asserts when fewer than three remain,
        // so edges of that length are not counted.
        if (b2DistanceSquared(a, b) > 0.25f * b2_linearSlop * b2_linearSlop) ++distinct;
      }
      if (distinct < 3 || std::fabs(area) * 0.5f < 1e-6f) continue;  // too small to simulate
      polygon.Set(pts, n);
      def.shape = &polygon;
    }
    c->fixtures_.push_back(body->CreateFixture(&def));
  }
  c->body_ = rb;
  // Marks this placement as taken in, so the next SyncIn does not work it out again.
  c->syncedVersion_ = o->transform()->Version();
  if (rb != nullptr) {
    rb->colliders_.push_back(c);
    // Creating fixtures with density makes Box2D compute the mass anew, so ApplyMass follows the
    // last of them.
    rb->ApplyMass();
    if (rb->gameObject() != o) AddCollider(c);
  } else {
    AddCollider(c);
  }
}

void PhysicsSystem::FlushPending() {
  if (!pendingColliders_.empty()) {
    std::vector<Ref<Collider2D>> list;
    // Swapped out first, so a request made while the list is worked off waits for the next flush
    // and does not disturb the loop.
    list.swap(pendingColliders_);
    for (const auto& ref : list) {
      Collider2D* c = ref.Get();
      if (c == nullptr) continue;
      c->pending_ = false;
      // A collider disabled while it waited is dropped from the queue without being built.
      if (c->active_) AttachCollider(c);
    }
  }
  // Joints come after colliders, so the bodies they join already have their fixtures where these
  // were waiting too.
  if (!pendingJoints_.empty()) {
    std::vector<Ref<Joint2D>> list;
    list.swap(pendingJoints_);
    for (const auto& ref : list) {
      Joint2D* j = ref.Get();
      if (j == nullptr) continue;
      j->pending_ = false;
      // Building again would leak the first joint, so one that already exists is kept.
      if (!j->active_ || j->joint_ != nullptr) continue;
      RigidBody2D* own = j->attachedRigidbody();
      if (own == nullptr) {
        if (!j->warned_)
          Console::Warning("Joint on \"" + j->gameObject()->name() + "\" has no RigidBody2D on its object");
        // Set with the first warning, so a joint that is queued again and again does not fill the
        // console.
        j->warned_ = true;
        continue;
      }
      RigidBody2D* other = j->connected_.Get();
      if (other == nullptr && j->connectedWasSet_) continue;  // its connected body is gone: broken
      if (other == own) {
        if (!j->warned_) Console::Warning("Joint on \"" + j->gameObject()->name() + "\" is connected to its own body");
        j->warned_ = true;
        continue;
      }
      if (own->EnsureBody() == nullptr || (other != nullptr && other->EnsureBody() == nullptr)) continue;
      // Frozen bodies are static to Box2D and a joint could not move them, so both are dynamic
      // again before Create runs.
      own->Thaw();
      if (other != nullptr) other->Thaw();
      j->joint_ = j->Create(*own, other);
      if (j->joint_ != nullptr) {
        // Lets SayGoodbye find the component when Box2D destroys the joint together with a body.
        j->joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(j);
        if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
      }
    }
  }
}

void PhysicsSystem::SyncIn() {
  // Bodies that follow their Transform (and dynamic bodies moved from code) take its pose.
  for (RigidBody2D* b : bodies_) {
    b2Body* body = b->body_;
    if (body == nullptr) continue;
    Transform* t = b->transform();
    // The version is a cheap test that spares the matrix work for Transforms nobody has touched,
    // including those WriteOut has just written.
    if (t->Version() == b->syncedVersion_) continue;
    b->syncedVersion_ = t->Version();
    const PhysicsPose pose = PhysicsPose::Of(*t);
    if (std::fabs(pose.scale.x - b->lastScale_.x) > 1e-6f || std::fabs(pose.scale.y - b->lastScale_.y) > 1e-6f) {
      b->lastScale_ = pose.scale;
      // Scale is built into the fixtures, so it cannot be changed by moving the body; the
      // colliders are queued for the flush that follows.
      for (Collider2D* c : b->colliders_) QueueCollider(c);
    }
    // The pose's angle lies within half a turn of zero, while the body's may run on. If the last
    // angle was 3.1 and the pose says -3.1, this gives about 3.18: a small turn and not almost a
    // full one back.
    const float angle = PhysicsPose::Unwrap(pose.angle, b->lastAngle_);
    // A pose that went through a Transform comes back slightly rounded. Without the tolerance such
    // differences would thaw and wake bodies at rest.
    if (SamePose({pose.position.x, pose.position.y}, angle, b->lastPosition_, b->lastAngle_) ||
        (std::fabs(pose.position.x - b->lastPosition_.x) < 1e-6f &&
         std::fabs(pose.position.y - b->lastPosition_.y) < 1e-6f && std::fabs(angle - b->lastAngle_) < 1e-6f)) {
      continue;
    }
    // Moving one member from code wakes its whole group, because the others may have been lying on
    // it.
    b->Thaw();
    body->SetTransform({pose.position.x, pose.position.y}, angle);
    if (b->bodyType_ == BodyType2D::Dynamic && b->Simulating()) body->SetAwake(true);
    b->lastPosition_ = pose.position;
    b->lastAngle_ = angle;
  }
  // Static colliders follow their Transform; colliders on a child of their body follow
  // their place on it.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    Transform* t = c->transform();
    if (t->Version() == c->syncedVersion_) continue;
    c->syncedVersion_ = t->Version();
    // A collider on its body's own object keeps its place on the body (a new scale of the
    // body rebuilds it from the body's loop above).
    if (c->staticBody_ == nullptr && c->body_ != nullptr && c->body_->transform() == t) continue;
    const PhysicsPose pose = PhysicsPose::Of(*t);
    if (c->staticBody_ != nullptr) {
      // For a static collider frame_[0] and frame_[3] are its scale. A new scale needs new
      // fixtures, while a new position or rotation just moves its body.
      if (std::fabs(pose.scale.x - c->frame_[0]) > 1e-6f || std::fabs(pose.scale.y - c->frame_[3]) > 1e-6f) {
        QueueCollider(c);
        continue;
      }
      c->staticBody_->SetTransform({pose.position.x, pose.position.y}, pose.angle);
    } else if (c->body_ != nullptr) {
      const PhysicsPose bp = PhysicsPose::Of(*c->body_->transform());
      const float cs = std::cos(-bp.angle);
      const float sn = std::sin(-bp.angle);
      const float tx = pose.position.x - bp.position.x;
      const float ty = pose.position.y - bp.position.y;
      // The same mapping as in AttachCollider. When body and child move together it comes out the
      // same within the tolerance, so just a change of place on the body leads to a rebuild.
      const float f[6] = {cs * pose.m[0] - sn * pose.m[1],
                          sn * pose.m[0] + cs * pose.m[1],
                          cs * pose.m[2] - sn * pose.m[3],
                          sn * pose.m[2] + cs * pose.m[3],
                          cs * tx - sn * ty,
                          sn * tx + cs * ty};
      for (int k = 0; k < 6; ++k) {
        if (std::fabs(f[k] - c->frame_[k]) > 1e-4f) {
          QueueCollider(c);
          break;
        }
      }
    }
  }
}

void PhysicsSystem::SyncTransforms() {
  if (!world_) return;
  // Bodies take their Transforms' poses first: colliders and joints built next read them.
  SyncIn();
  FlushPending();
}

void PhysicsSystem::OnFixedStep(float seconds) {
  // World is not called here, so a game that uses no physics never gets a world from the frame
  // loop.
  if (!world_) return;
  Step(seconds);
}

void PhysicsSystem::Step(float seconds) {
  // stepping_ turns away a second step from inside this one, and the negated test refuses a NaN
  // time as well as zero and negative ones.
  if (!world_ || stepping_ || !(seconds > 0.0f)) return;
  stepping_ = true;
  SyncTransforms();

  // Moves asked for with MovePosition / MoveRotation become velocities for this step.
  for (RigidBody2D* b : bodies_) {
    if (!b->hasMovePosition_ && !b->hasMoveRotation_) continue;
    b2Body* body = b->body_;
    if (body == nullptr || !b->Simulating() || b->bodyType_ == BodyType2D::Static) {
      if (body != nullptr) {
        const b2Vec2 p = b->hasMovePosition_ ? b2Vec2(b->movePosition_.x, b->movePosition_.y) : body->GetPosition();
        const float a = b->hasMoveRotation_ ? b->moveRotation_ : body->GetAngle();
        // The solver will not move this body, so it is put at the target directly. A part that was
        // not asked for keeps the body's present value.
        body->SetTransform(p, a);
        PhysicsPose::Write(*b->transform(), {p.x, p.y}, a);
        // Records the Transform's new version, so SyncIn does not take this write for a move made
        // from outside.
        b->syncedVersion_ = b->transform()->Version();
        b->lastPosition_ = {p.x, p.y};
        b->lastAngle_ = a;
      }
      b->hasMovePosition_ = b->hasMoveRotation_ = false;
      continue;
    }
    b->moveVelocity_ = {};
    b->moveAngularVelocity_ = 0.0f;
    if (b->hasMovePosition_) {
      const b2Vec2 p = body->GetPosition();
      // The speed that covers the way in one step: from x = 1 to 1.5 in 0.02 s is 25 units a
      // second. It is added to the body's own velocity and remembered, so it can be taken off
      // again afterwards.
      b->moveVelocity_ = {(b->movePosition_.x - p.x) / seconds, (b->movePosition_.y - p.y) / seconds};
      body->SetLinearVelocity(body->GetLinearVelocity() + b2Vec2(b->moveVelocity_.x, b->moveVelocity_.y));
    }
    if (b->hasMoveRotation_) {
      // Unwrapping picks the shorter way round to the requested angle.
      b->moveAngularVelocity_ = (PhysicsPose::Unwrap(b->moveRotation_, body->GetAngle()) - body->GetAngle()) / seconds;
      body->SetAngularVelocity(body->GetAngularVelocity() + b->moveAngularVelocity_);
    }
    // Box2D does not move sleeping bodies, so the velocity would otherwise have no effect.
    body->SetAwake(true);
  }

  ApplyRollingDrag(seconds);
  world_->Step(seconds, kVelocityIterations, kPositionIterations);

  for (RigidBody2D* b : bodies_) {
    if (!b->hasMovePosition_ && !b->hasMoveRotation_) continue;
    b2Body* body = b->body_;
    if (body != nullptr) {
      // Takes off just the part that was added, so the body keeps its own velocity and what
      // collisions did to it.
      body->SetLinearVelocity(body->GetLinearVelocity() - b2Vec2(b->moveVelocity_.x, b->moveVelocity_.y));
      body->SetAngularVelocity(body->GetAngularVelocity() - b->moveAngularVelocity_);
      if (b->bodyType_ == BodyType2D::Kinematic) {
        const b2Vec2 p = b->hasMovePosition_ ? b2Vec2(b->movePosition_.x, b->movePosition_.y) : body->GetPosition();
        const float a =
            b->hasMoveRotation_ ? PhysicsPose::Unwrap(b->moveRotation_, body->GetAngle()) : body->GetAngle();
        // A kinematic body is not stopped by others, so it is set exactly on the target. A dynamic
        // one stays where the solver left it, which may be short of the target.
        body->SetTransform(p, a);
      }
    }
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    b->moveVelocity_ = {};
    b->moveAngularVelocity_ = 0.0f;
  }

  // Poses go out before Rest, while the bodies that moved are still dynamic. The trigger scan
  // comes last, so it sees the bodies' final types.
  WriteOut(seconds);
  Rest(seconds);
  impl_->ScanStillTriggers(*world_);
  // Cleared before Deliver, so that a hook may itself ask for a step.
  stepping_ = false;
  Deliver();
}

void PhysicsSystem::StepWorldOnly(float seconds) {
  if (!world_ || stepping_ || !(seconds > 0.0f)) return;
  // Takes no Transforms in, writes none out and calls no hooks. Contacts that begin here wait in
  // impl_->events until the next full Step delivers them.
  world_->Step(seconds, kVelocityIterations, kPositionIterations);
}

void PhysicsSystem::WriteOut(float /*seconds*/) {
  // Parents before children, so that a child's local pose is taken against its parent's
  // new pose.
  if (!orderDirty_) {
    for (RigidBody2D* b : order_) {
      // Comparing depths each time notices objects that were given a new parent since the last
      // sort.
      if (b->depth_ != DepthOf(b->gameObject())) {
        orderDirty_ = true;
        break;
      }
    }
  }
  if (orderDirty_) {
    order_ = bodies_;
    for (RigidBody2D* b : order_) b->depth_ = DepthOf(b->gameObject());
    // Bodies of equal depth keep their order from bodies_, so the result does not hang on the
    // sort.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const RigidBody2D* x, const RigidBody2D* y) { return x->depth_ < y->depth_; });
    orderDirty_ = false;
  }
  for (RigidBody2D* b : order_) {
    b2Body* body = b->body_;
    // Static bodies are not moved by the step, so there is nothing to write.
    if (body == nullptr || !b->Simulating() || b->bodyType_ == BodyType2D::Static) continue;
    Transform* t = b->transform();
    const b2Transform& xf = body->GetTransform();
    const b2Vec2 p = xf.p;
    const float a = body->GetAngle();
    const bool moved = !SamePose(p, a, b->lastPosition_, b->lastAngle_);
    // A parent's move drags the Transform of a dynamic child (frozen ones too): it goes back
    // to where its body is.
    const bool dragged = b->bodyType_ == BodyType2D::Dynamic && t->Version() != b->syncedVersion_;
    if (!moved && !dragged) continue;
    // Hands over the body's own cosine and sine, which saves computing them from the angle.
    PhysicsPose::Write(*t, {p.x, p.y}, a, xf.q.c, xf.q.s);
    // Has to follow the write, which changes the version; otherwise SyncIn would take the result
    // of the step for a move from code.
    b->syncedVersion_ = t->Version();
    b->lastPosition_ = {p.x, p.y};
    b->lastAngle_ = a;
  }
}

void PhysicsSystem::Deliver() {
  if (impl_->events.empty()) return;
  std::vector<ContactEvent> events;
  // Taken out first: a hook may step the world, and that would add to the list being walked.
  events.swap(impl_->events);
  std::vector<Ref<Component>> receivers;
  for (const ContactEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider2D* own = (side == 0 ? e.a : e.b).Get();
      Collider2D* other = (side == 0 ? e.b : e.a).Get();
      // A collider that left the world during an earlier hook gets no more news.
      if (own == nullptr || other == nullptr || !own->active_ || !other->active_) break;
      // Gathered before the first hook runs, since a hook may add or remove components of the
      // object being walked.
      CollectReceivers(own, receivers);
      Collision2D collision;
      if (!e.trigger) {
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = other->gameObject();
        collision.ownCollider = own;
        collision.ownRigidbody = own->attachedRigidbody();
        // The event is stored from a's view and turned round for b. If b falls at (0, -5) onto a
        // resting a, then a is told (0, -5) and b (0, 5). The normal goes through the same sign,
        // so each side gets the one that points towards itself.
        const float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = e.velocityOfBRelativeToA * sign;
        collision.contactCount = e.pointCount;
        for (int i = 0; i < e.pointCount; ++i) {
          auto& cp = collision.contacts[static_cast<std::size_t>(i)];
          cp.point = e.points[static_cast<std::size_t>(i)];
          cp.normal = e.normal * -sign;  // from the other side towards this one
          // Box2D counts overlap as negative: -0.01 is handed on as a depth of 0.01, and a gap as
          // 0.
          cp.separation = std::max(0.0f, -e.separations[static_cast<std::size_t>(i)]);
        }
      }
      for (const auto& ref : receivers) {
        Component* comp = ref.Get();
        // An earlier hook may have destroyed or disabled this receiver since the list was made.
        if (comp == nullptr || !comp->isActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<ContactReceiver*>(comp);
        if (e.trigger) {
          receiver->OnTriggerEnter(other);
        } else {
          receiver->OnCollisionEnter(collision);
        }
        // The hook may have destroyed either side.
        if (!e.a || !e.b) break;
      }
    }
  }
}

// Gives null when no system runs and never adds one, unlike Instance, so destructors and queries
// can call it at any time.
PhysicsSystem* PhysicsSystem::Current() { return current; }
