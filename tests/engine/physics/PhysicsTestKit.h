#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/GameObject.h"

// Small builders and a hook recorder shared by the physics tests.
namespace physics_test {

inline GameObject* Box(const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetPosition({position.x, position.y, 0.0f});
  o->AddComponent<BoxCollider2D>(size);
  return o;
}

inline GameObject* DynamicBox(const std::string& name, Vector2 position, Vector2 size = {0.5f, 0.5f},
                              GameObject* parent = nullptr) {
  GameObject* o = Box(name, position, size, parent);
  o->AddComponent<RigidBody2D>();
  return o;
}

// A static floor whose top is at y = 0, on the "Ground" layer.
inline GameObject* Ground(float top = 0.0f) {
  GameObject* g = Box("Ground", {0.0f, top - 0.5f}, {40.0f, 1.0f});
  g->SetLayer(LayerMask::NameToLayer("Ground"));
  return g;
}

struct HookRecord {
  std::string kind;   // "collision" or "trigger"
  std::string other;  // the other collider's object
  std::string own;    // the own collider's object ("" for triggers)
  std::int64_t frame = 0;
  int contactCount = 0;
  Vector2 normal;
  Vector2 point;
  Vector2 relativeVelocity;
  bool otherHasBody = false;
};

// Records every contact hook its object receives; an optional action runs inside the hook.
class HookRecorder : public Component, public ContactReceiver {
 public:
  std::vector<HookRecord> records;
  std::function<void(HookRecorder&, const std::string& other)> action;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& r : records) n += r.kind == kind ? 1 : 0;
    return n;
  }

  void OnCollisionEnter(const Collision2D& c) override;
  void OnTriggerEnter(Collider2D* other) override;
};

}  // namespace physics_test
