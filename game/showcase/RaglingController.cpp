/*
 * Moves a ragdoll by muscles and leg kicks. FixedUpdate applies the muscle corrections in the
 * physics step, while Update reads the keys, passes the direction to the animator and starts
 * steps. Both step routines end in Kick, and moveDelayPointer limits how often a pair of them
 * starts. Strength changes only write the muscles' force, which the next physics step uses.
 */
#include "game/showcase/RaglingController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Input.h"

void RaglingController::OnStart() {
  armParts.clear();
  for (std::size_t i = 0; i < muscles.size(); ++i) {
    const RigidBody2D* part = muscles[i].bone.Get();
    // The search is case-sensitive: "UpperArmBack" counts as an arm, and a muscle without its part
    // is left out.
    if (part != nullptr && part->gameObject()->name().find("Arm") != std::string::npos) armParts.push_back(i);
  }
}

void RaglingController::FixedUpdate() {
  for (Muscle& m : muscles) m.ActivateMuscle();
}

void RaglingController::Update() {
  if (Input::GetKey(KeyCode::D)) MoveRight();
  if (Input::GetKey(KeyCode::A)) MoveLeft();
  if (Animator* a = animator.Get()) {
    if (a->GetInteger("Dir") != direction) a->SetInteger("Dir", direction);
  }
  if (Input::GetKeyDown(KeyCode::J)) Xyi();
}

void RaglingController::Stun() {
  musclePower = 0;
  Xyi();
}

void RaglingController::Xyi() {
  for (Muscle& m : muscles) m.force = static_cast<float>(musclePower);
}

void RaglingController::IgnoreCollision(Collider2D* collider, bool ignore) {
  if (collider == nullptr) return;
  for (const Muscle& m : muscles) {
    const RigidBody2D* part = m.bone.Get();
    if (part == nullptr) continue;
    for (Collider2D* own : part->attachedColliders()) Physics2D::IgnoreCollision(own, collider, ignore);
  }
}

void RaglingController::SetForceToArms(int force) {
  for (std::size_t i : armParts) {
    if (i < muscles.size()) muscles[i].force = static_cast<float>(force);
  }
}

void RaglingController::MoveRight() { Move(1); }
void RaglingController::MoveLeft() { Move(-1); }

void RaglingController::Move(int dir) {
  direction = dir;
  // The direction above changes even when no step starts. With moveDelay 0.25, a pair started at
  // 2.0 s blocks new ones up to and including 2.25 s, and its second kick comes at about 2.085 s.
  if (Time::time <= moveDelayPointer) return;
  StartRoutine(Step1(dir, 0.0f));
  StartRoutine(Step2(dir, 0.085f));
  moveDelayPointer = Time::time + moveDelay;
}

Routine RaglingController::Step1(int dir, float delay) {
  if (delay > 0.0f) co_await WaitSeconds(delay);
  // Going right with the default forceVector, the right leg gets (1, 0.5) and the left leg (-0.5,
  // -0.25).
  Kick(static_cast<float>(dir), -0.5f * static_cast<float>(dir));
}

Routine RaglingController::Step2(int dir, float delay) {
  if (delay > 0.0f) co_await WaitSeconds(delay);
  Kick(-0.5f * static_cast<float>(dir), static_cast<float>(dir));
}

void RaglingController::Kick(float right, float left) {
  if (RigidBody2D* r = rightLeg.Get()) r->AddForce(forceVector * right, ForceMode2D::Impulse);
  if (RigidBody2D* l = leftLeg.Get()) l->AddForce(forceVector * left, ForceMode2D::Impulse);
  ++impulseSets;
}
