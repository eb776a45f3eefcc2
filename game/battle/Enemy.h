#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/battle/HitEventArgs.h"

class Animator;
class Collider2D;
class EnemyController;
class EnemyHelth;
class RigidBody2D;

// An enemy of the wave: the face the rest of the game talks to. It hands hits and damage
// over time to its health, listens to the bus while alive, and is removed from its object
// when the enemy dies (the corpse keeps the rest).
class Enemy : public Component {
 public:
  int HP = 0;
  bool Boss = false;
  Ref<EnemyHelth> helth;
  Ref<EnemyController> _enemyController;
  Ref<Animator> _animator;
  Ref<Collider2D> _collider;
  Ref<RigidBody2D> _body;
  int OrdinaryHP = 2;  // a boss: the template hit points of its stage's ordinary enemies
  int Damage = 1;
  float spead = 1.0f;
  Vector2 direct;

  void TackeDamage(HitEventArgs hitEvent);
  // `damage` every 0.1 s while the timer lasts.
  void DotDamage(int damage, float timer, Vector3 position);
  void ONAnnigilation();
  void OnFallingWalls();
  GameObject* GetRandomBone() const;

  // The hit points an enemy of this kind gets on the stage (the template's plus the stage's).
  // A boss gets kBossExtraAt7 at stage 7 and kBossExtraPerStage more for every later stage,
  // and at least kBossOverOrdinary times the mean of the stage's ordinary enemies (whose
  // template has ordinaryBaseHP).
  static int StageHP(int baseHP, bool boss, int stage, int ordinaryBaseHP = 2);
  // The mean hit points of an ordinary enemy of the template's baseHP on the stage.
  static double MeanOrdinaryHP(int baseHP, int stage);
  static constexpr int kBossExtraAt7 = 200;
  static constexpr int kBossExtraPerStage = 50;
  static constexpr double kBossOverOrdinary = 3.0;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Dot(int damage, float timer, Vector3 position);
};
