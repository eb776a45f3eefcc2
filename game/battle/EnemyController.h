#pragma once

#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/battle/TargetsToEnemy.h"

class Animator;

// Walks the enemy to its target and, once within reach, hits it once a second.
class EnemyController : public Component {
 public:
  static constexpr float kReach = 0.5f;  // world units

  RoutineHandle KusCorout;
  int damage = 1;
  Ref<Animator> _adnimator;
  float speed = 1.0f;
  float animSpeed = 1.0f;
  Ref<GameObject> target;
  Vector3 direction;
  bool move = true;
  bool attack = false;
  float _dist = 0.0f;
  TargetsToEnemy targetKind = TargetsToEnemy::Wall;

  void Init(Animator* animator);
  void SetTarget(TargetsToEnemy target);
  // The attack routine: every second, a hit on the target when within reach.
  Routine Kus(TargetsToEnemy targetsToEnemy);

 protected:
  void FixedUpdate() override;
};
