/*
 * Turns a walking menu dummy into a ragdoll when it is hit. At creation the enemy controller is
 * initialised with the dummy's animator and one of its routines is stopped. A hit strips the
 * walking components, switches the pelvis and the parts below it to dynamic physics, ties the
 * dummy's own body to the pelvis and schedules the removal of the whole object. ReleaseParts walks
 * the part tree and hands each body it finds to RagdollEnabled.
 */
#include "game/showcase/ONMENUEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyController.h"

void ONMENUEnemy::OnCreate() {
  EnemyController* controller = _enemyController.Get();
  if (controller == nullptr) return;
  controller->Init(_animator.Get());
  // A dummy never strikes: its reaching the point it walks to must not reach the battle's bus.
  controller->StopRoutine(controller->KusCorout);
}

void ONMENUEnemy::Damage() {
  if (knockedDown_) return;
  knockedDown_ = true;
  Transform* own = transform();
  if (own->childCount() > 0) ::Destroy(own->GetChild(0)->gameObject());
  // The shadow stays on the ground with the walking figure, not with the flying one.
  for (int i = 0; i < own->childCount(); ++i) {
    GameObject* child = own->GetChild(i)->gameObject();
    if (child->name() == "Shadow") child->SetActive(false);
  }
  // Both are destroyed at once, not with the delayed removal below, so neither can steer the dummy
  // while it lies as a ragdoll.
  if (EnemyController* c = _enemyController.Get()) DestroyImmediate(c);
  if (Enemy* e = GetComponent<Enemy>()) DestroyImmediate(e);

  GameObject* pelvis = hip.Get();
  RigidBody2D* pelvisBody = pelvis != nullptr ? pelvis->GetComponent<RigidBody2D>() : nullptr;
  if (pelvisBody != nullptr) {
    pelvisBody->SetSimulated(true);
    pelvisBody->SetBodyType(BodyType2D::Dynamic);
    if (Collider2D* c = pelvis->GetComponent<Collider2D>()) c->SetEnabled(true);
  }
  if (pelvis != nullptr) {
    pelvis->SetLayer(kRagdollLayer);
    ReleaseParts(pelvis, 1);
  }

  if (Collider2D* c = _collider.Get()) c->SetEnabled(false);
  if (RigidBody2D* b = _body.Get()) {
    b->SetSimulated(true);
    b->SetBodyType(BodyType2D::Dynamic);
  }
  if (FixedJoint2D* j = joint.Get()) {
    // The other body is set before the joint is switched on, so the joint never pulls toward an
    // earlier one.
    j->SetConnectedBody(pelvisBody);
    j->SetEnabled(true);
  }
  if (Animator* a = _animator.Get()) DestroyImmediate(a);
  ::Destroy(gameObject(), kRemoveAfter);
}

void ONMENUEnemy::ReleaseParts(GameObject* node, int depth) {
  // Damage passes the pelvis with depth 1, so its children, grandchildren and great-grandchildren
  // are released and the call with depth 4 stops.
  if (depth > 3) return;
  const Transform* t = node->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* part = t->GetChild(i)->gameObject();
    // A child without a body is skipped together with everything below it.
    if (part->GetComponent<RigidBody2D>() == nullptr) continue;
    RagdollEnabled(part, Vector3{});
    ReleaseParts(part, depth + 1);
  }
}

void ONMENUEnemy::RagdollEnabled(GameObject* part, Vector3 directionForce) {
  gameObject()->SetLayer(kRagdollLayer);
  RigidBody2D* body = part->GetComponent<RigidBody2D>();
  if (body == nullptr) return;
  Vector2 force{20.0f, 100.0f};
  ForceMode2D mode = ForceMode2D::Force;
  // A zero direction keeps the push (20, 100); any other is varied at random for each part, so the
  // parts do not all fly the same way.
  if (directionForce.x != 0.0f || directionForce.y != 0.0f || directionForce.z != 0.0f) {
    force = {directionForce.x + static_cast<float>(Random::Range(-15, 15)),
             directionForce.y + static_cast<float>(Random::Range(-5, 15))};
    mode = ForceMode2D::Impulse;
  }
  body->AddForce(force, mode);
  body->SetSimulated(true);
  body->SetBodyType(BodyType2D::Dynamic);
  body->AddForce(force, ForceMode2D::Force);
  // Alive the parts are hit through the living collider; down, their own shapes meet the ground.
  if (Collider2D* c = part->GetComponent<Collider2D>()) c->SetEnabled(true);
  part->SetLayer(kRagdollLayer);
  if (part->CompareTag("DETACHABLE") && Random::Range(0, 10) > 6) {
    if (HingeJoint2D* hinge = part->GetComponent<HingeJoint2D>()) DestroyImmediate(hinge);
  }
}
