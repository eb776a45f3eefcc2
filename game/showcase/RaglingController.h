#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/showcase/Muscle.h"

class Animator;
class Collider2D;
class RigidBody2D;

// Keeps a physically simulated stick figure on its feet: every physics step each muscle turns
// its part toward its animated bone. D and A walk it by kicking its legs, J restores the
// muscles; a figure for trying out, no other code drives it.
class RaglingController : public Component {
 public:
  std::vector<Muscle> muscles;  // driven in this order
  std::vector<Ref<GameObject>> bones;
  Ref<Animator> animator;
  Vector2 forceVector{1.0f, 0.5f};  // the leg kick, newton seconds
  float moveDelay = 0.25f;          // seconds between two step pairs
  Ref<RigidBody2D> rightLeg;
  Ref<RigidBody2D> leftLeg;
  Ref<RigidBody2D> rightArm;
  Ref<RigidBody2D> leftArm;
  int musclePower = 100;
  Ref<GameObject> rightHandPoint;
  Ref<GameObject> leftHandPoint;
  std::vector<std::size_t> armParts;  // indices in muscles of the arm parts, found at the start
  float moveDelayPointer = 0.0f;      // game time before which no new step pair starts
  int direction = 1;                  // the last way walked: -1 or 1
  int impulseSets = 0;                // leg kicks applied so far (one per Step1 or Step2)

  RigidBody2D* RightArm() const { return rightArm.Get(); }
  RigidBody2D* LeftArm() const { return leftArm.Get(); }
  GameObject* RightHand() const { return rightHandPoint.Get(); }
  GameObject* LeftHand() const { return leftHandPoint.Get(); }

  // Limp: the muscle power drops to 0 and every muscle takes it.
  void Stun();
  // Every muscle's strength becomes musclePower.
  void Xyi();
  // Every part of the figure ignores (or again meets) the collider.
  void IgnoreCollision(Collider2D* collider, bool ignore);
  // Only the arm muscles take the strength.
  void SetForceToArms(int force);
  void MoveRight();
  void MoveLeft();
  // After `delay` seconds: the right leg kicked along the way, the left half as much back.
  Routine Step1(int dir, float delay);
  // After `delay` seconds: the right leg half back, the left leg kicked along the way.
  Routine Step2(int dir, float delay);

 protected:
  void OnStart() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void Move(int dir);
  void Kick(float right, float left);
};
