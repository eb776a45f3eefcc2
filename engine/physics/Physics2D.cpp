/*
 * Answers ray and overlap questions about the Box2D world and passes settings on to PhysicsSystem
 * and PhysicsLayers. A query first brings the world up to date through ReadyWorld, then lets Box2D
 * report candidate fixtures to a small callback object. The callback filters them with Accepts and
 * turns fixtures back into colliders through their user data. Queries never create a world, while
 * the gravity calls do.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ServiceState.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

namespace {
struct QuerySettings {
  bool queriesHitTriggers = false;
};
ServiceState<QuerySettings> settings("Physics2D");

// Rays longer than this are cut to it (the world is a few dozen units across).
constexpr float kLongestRay = 100000.0f;

bool Accepts(const b2Fixture* f, std::uint32_t mask) {
  const auto* c = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  if (c == nullptr) return false;
  if (f->IsSensor() && !Physics2D::queriesHitTriggers) return false;
  // The layer is read from the object and not from the fixture's filter, so the mask is held
  // against the layer the object has now. The shift needs a layer from 0 to 31.
  const int layer = c->gameObject()->layer();
  return ((mask >> layer) & 1u) != 0;
}

RaycastHit2D MakeHit(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction, float length) {
  RaycastHit2D hit;
  hit.collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.gameObject = hit.collider->gameObject();
  hit.point = {point.x, point.y};
  hit.normal = {normal.x, normal.y};
  hit.fraction = fraction;
  hit.distance = fraction * length;
  return hit;
}

struct ClosestCallback : b2RayCastCallback {
  std::uint32_t mask = 0;
  float length = 0.0f;
  RaycastHit2D hit;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // To Box2D, -1 means this fixture is passed through and the ray goes on at its present length.
    if (!Accepts(f, mask)) return -1.0f;
    if (hit.collider == nullptr || fraction < hit.fraction) hit = MakeHit(f, point, normal, fraction, length);
    // Returning the fraction cuts the ray there. After a hit at 0.4, a fixture first entered at
    // 0.7 is out of reach, so Box2D's unordered reports still end with the nearest one.
    return fraction;
  }
};

struct AllCallback : b2RayCastCallback {
  std::uint32_t mask = 0;
  float length = 0.0f;
  std::vector<RaycastHit2D> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, mask)) return -1.0f;
    RaycastHit2D hit = MakeHit(f, point, normal, fraction, length);
    // A collider made of several pieces counts once, at its nearest entry.
    for (RaycastHit2D& h : hits) {
      if (h.collider == hit.collider) {
        if (hit.fraction < h.fraction) h = hit;
        // 1 keeps the ray at full length, so that fixtures behind this one are reported as well.
        return 1.0f;
      }
    }
    hits.push_back(hit);
    return 1.0f;
  }
};

PhysicsSystem* ReadyWorld() {
  // Current is used and not Instance, so a query made before physics runs finds nothing instead of
  // starting it.
  PhysicsSystem* system = PhysicsSystem::Current();
  if (system == nullptr || !system->HasWorld()) return nullptr;
  system->SyncTransforms();
  return system;
}

bool PrepareRay(Vector2 origin, Vector2 direction, float distance, b2Vec2& p1, b2Vec2& p2, float& length) {
  const float dl = direction.Magnitude();
  // The comparisons are written negated so that a NaN fails them too and the ray is refused.
  if (!(dl > 1e-6f) || !(distance >= 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
  // The default distance is infinite, and a direction component of 0 times infinity would make the
  // end point NaN. The cut keeps both ends finite.
  length = std::min(distance, kLongestRay);
  // Box2D asserts on a ray without length, so a distance of 0 ends here as no hit.
  if (!(length > 0.0f)) return false;
  const Vector2 d = direction / dl;
  p1.Set(origin.x, origin.y);
  p2.Set(origin.x + d.x * length, origin.y + d.y * length);
  return true;
}
}  // namespace

// A reference to the field inside settings, which stands earlier in this file and is therefore
// constructed first.
bool& Physics2D::queriesHitTriggers = settings->queriesHitTriggers;

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
  b2Vec2 p1, p2;
  float length = 0.0f;
  PhysicsSystem* system = ReadyWorld();
  if (system == nullptr || !PrepareRay(origin, direction, distance, p1, p2, length)) return {};
  ClosestCallback cb;
  cb.mask = layerMask.value;
  // The callback needs the length before the cast, because Box2D reports fractions: 0.25 of a 40
  // unit ray is a distance of 10.
  cb.length = length;
  system->World().RayCast(&cb, p1, p2);
  return cb.hit;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask layerMask) {
  b2Vec2 p1, p2;
  float length = 0.0f;
  PhysicsSystem* system = ReadyWorld();
  if (system == nullptr || !PrepareRay(origin, direction, distance, p1, p2, length)) return {};
  AllCallback cb;
  cb.mask = layerMask.value;
  cb.length = length;
  system->World().RayCast(&cb, p1, p2);
  // Box2D reports fixtures in the order of its tree, not by distance. Equal fractions keep the
  // order of their reports.
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  return cb.hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
  PhysicsSystem* system = ReadyWorld();
  if (system == nullptr) return nullptr;
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::uint32_t mask = 0;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      // The tree query only compares bounding boxes, so the shape itself is tested here. True asks
      // for the next fixture and false ends the query, so with overlapping colliders the first one
      // reported wins.
      if (!Accepts(f, mask) || !f->TestPoint(p)) return true;
      found = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      return false;
    }
  } query;
  query.p.Set(point.x, point.y);
  query.mask = layerMask.value;
  b2AABB box;
  box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
  system->World().QueryAABB(&query, box);
  return query.found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, LayerMask layerMask) {
  std::vector<Collider2D*> found;
  PhysicsSystem* system = ReadyWorld();
  if (system == nullptr || !(radius >= 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y)) return found;
  struct Query : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    std::uint32_t mask = 0;
    std::vector<Collider2D*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!Accepts(f, mask)) return true;
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      // A collider with several fixtures is listed once. Looking it up first also spares the shape
      // test for its other pieces.
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) out->push_back(c);
      return true;
    }
  } query;
  // A radius of 0 becomes a tiny circle, so the call then works as a point query.
  query.circle.m_radius = std::max(radius, 1e-4f);
  query.at.Set({center.x, center.y}, 0.0f);
  query.mask = layerMask.value;
  query.out = &found;
  b2AABB box;
  // The box around the circle also covers corners that the circle does not reach, which is why
  // ReportFixture tests the shapes.
  query.circle.ComputeAABB(&box, query.at, 0);
  system->World().QueryAABB(&query, box);
  return found;
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (a == nullptr || b == nullptr) return;
  PhysicsSystem::Instance().SetIgnore(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system != nullptr && system->IsIgnored(a, b);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsLayers::SetCollides(layerA, layerB, !ignore);
  // Touching pairs of those layers are checked again.
  PhysicsSystem* system = PhysicsSystem::Current();
  if (system == nullptr || !system->HasWorld()) return;
  for (b2Body* b = system->World().GetBodyList(); b != nullptr; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      // The group index holds the layer that the collider had when its fixtures were built.
      // Refilter has Box2D ask the contact filter again at the next step; without it, existing
      // contacts would keep the old answer.
      const int layer = f->GetFilterData().groupIndex;
      if (layer == layerA || layer == layerB) f->Refilter();
    }
  }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  // Collides does not load the table itself. A layer outside 0..31 collides with nothing, so it
  // reads as ignored.
  PhysicsLayers::EnsureLoaded();
  return !PhysicsLayers::Collides(layerA, layerB);
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) { return PhysicsLayers::CollisionMask(layer); }

Vector2 Physics2D::gravity() {
  const b2Vec2 g = PhysicsSystem::Instance().World().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vector2 value) { PhysicsSystem::Instance().World().SetGravity({value.x, value.y}); }

// Step returns at once while no world exists, so this does nothing until something has created
// one.
void Physics2D::Simulate(float seconds) { PhysicsSystem::Instance().Step(seconds); }
