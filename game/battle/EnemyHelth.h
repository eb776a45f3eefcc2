#pragma once

#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Animator;
class Collider2D;
class Enemy;
class EnemyController;
class HingeJoint2D;
class RigidBody2D;
class SpriteRenderer;

// An enemy's hit points and death: at death the figure becomes a ragdoll thrown by a force,
// may shed limbs with blood, drops coins and maybe an item, and is removed after a delay
// that shrinks as corpses pile up.
class EnemyHelth : public Component {
 public:
  // One body part of the figure.
  struct PartJoint {
    Ref<RigidBody2D> Part;         // made simulated and dynamic at death
    Ref<HingeJoint2D> Joint;       // to the parent part (none on the pelvis)
    Ref<::Collider2D> Collider2D;  // enabled at death
    bool Detacheble = false;       // may be torn off at death
  };
  static constexpr int kRagdollLayer = 14;

  int hp = 2;
  Ref<GameObject> shadow;
  Ref<GameObject> hip;
  Ref<RigidBody2D> _hipBody;
  std::vector<PartJoint> _partJoint;
  Ref<Enemy> _enemy;
  Ref<Collider2D> _collider;
  Ref<RigidBody2D> _body;
  Ref<EnemyController> _enemyController;
  Ref<Animator> _animator;
  bool Immortal = false;
  int deathCount = 0;
  bool isDeath = false;

  void Init(Enemy* enemy, EnemyController* enemyController, RigidBody2D* body, Collider2D* collider,
            Animator* animator);
  void Damage(int damage);
  virtual void Destroy(Vector3 direction);
  void SetHP(int hp);
  void StopSimulated();
  GameObject* GetRandomBone() const;
  void RagdollEnabled(const PartJoint& partJoint, Vector3 directionForce);
  void SpawnCoocies();

  // The white flash of a hit: its length, and the rest after it in which hits do not flash.
  static constexpr double kFlashSeconds = 0.1;
  static constexpr double kFlashRestSeconds = 0.2;

  // Seconds a corpse stays when it is the n-th on the field (0: one frame).
  static double CorpseDelay(int n);

 private:
  // A short white flash of the body on a hit (kFlashSeconds), never restarted while it shows.
  Routine Flash();
  Routine Death(Vector3 direction);
  Routine ReleaseParts(Vector3 direction);
  void ReleaseBody();
  void DropItemChance();
  void DropCoins();
  std::vector<std::pair<Ref<SpriteRenderer>, Color>> bodyColours_;
  double nextFlash_ = 0.0;  // game time from which a hit may flash again
};
