#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Animator;
class Collider2D;
class EnemyController;
class EnemyHelth;
class FixedJoint2D;
class RigidBody2D;

// A target dummy behind the menu: it walks like an enemy (its EnemyController) and, when the
// menu's shooter hits it, falls apart into a ragdoll that is removed two seconds later. It
// changes nothing of the game: no hit points, drops, sounds or events of the battle.
class ONMENUEnemy : public Component {
 public:
  static constexpr int kRagdollLayer = 14;
  static constexpr float kRemoveAfter = 2.0f;  // seconds from the hit to the removal

  Ref<GameObject> hip;  // the pelvis; the other parts hang below it
  Ref<Collider2D> _collider;
  Ref<RigidBody2D> _body;
  Ref<EnemyHelth> helth;
  Ref<EnemyController> _enemyController;
  Ref<Animator> _animator;
  Ref<FixedJoint2D> joint;  // pins the dummy's own body to the pelvis once knocked down

  // Knocks the dummy apart; a dummy already down ignores further hits.
  void Damage();
  // Lets one part go: thrown up and back by a push (directionForce zero: the standard one),
  // and a part tagged "DETACHABLE" tears off 3 times in 10.
  void RagdollEnabled(GameObject* part, Vector3 directionForce);
  bool KnockedDown() const { return knockedDown_; }

 protected:
  void OnCreate() override;

 private:
  void ReleaseParts(GameObject* node, int depth);
  bool knockedDown_ = false;
};
