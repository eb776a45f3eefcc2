/*
 * Moves an enemy towards its target and sends the hits. FixedUpdate measures the distance, then
 * either steps closer or raises the attack flag; the Kus routine reads that flag once a second and
 * turns it into an event for the player or the wall. Init must run first, since it stores the
 * animator and picks the first target, which also starts the routine.
 */
#include "game/battle/EnemyController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/MyEventSystem.h"

void EnemyController::Init(Animator* animator) {
  _adnimator = animator;
  // One factor for both speeds keeps the walk animation in step with the ground covered. It
  // multiplies the current values, so a second Init would compound it.
  const float factor = Random::Range(0.5f, 1.3f);
  speed *= factor;
  animSpeed *= factor;
  SetTarget(TargetsToEnemy::Wall);
}

void EnemyController::SetTarget(TargetsToEnemy targetsToEnemy) {
  // Without this stop the old routine would go on hitting the former target beside the new one.
  // Restarting also begins the one-second wait afresh.
  StopRoutine(KusCorout);
  targetKind = targetsToEnemy;
  KusCorout = StartRoutine(Kus(targetsToEnemy));
  if (SceneManager::ActiveSceneName() == "Menu") {
    target = GameObject::Find("ZALUPA");
  } else {
    HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
    target = gm != nullptr ? gm->GetTargetToEnemy(targetsToEnemy) : nullptr;
  }
}

void EnemyController::FixedUpdate() {
  GameObject* t = target.Get();
  if (t == nullptr) return;
  const Vector3 own = transform()->position();
  const Vector3 goal = t->transform()->position();
  _dist = Extensions::GetDistance(own, goal);
  if (_dist < kReach) {
    move = false;
    attack = true;
    return;
  }
  move = true;
  attack = false;
  // Points from the target to the enemy. With the enemy at x 5, the target at x 2, x scale -1,
  // speed 1 and a 0.02 s step, d.x is 1 and x becomes 4.98.
  Vector3 d = own - goal;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  d = length > 0.00001f ? Vector3{d.x / length, d.y / length, d.z / length} : Vector3{};
  // Flattened after normalising, so height difference slows the walk: an offset of (3, 4) leaves
  // d.x at 0.6, which is 60% of the speed.
  d.y = 0.0f;
  direction = d;
  // The figure is mirrored (negative x scale): only with that sign does the step lead to the target.
  const float step = speed * Time::fixedDeltaTime * transform()->localScale().x;
  transform()->SetPosition(own + Vector3{d.x * step, d.y * step, d.z * step});
  if (Animator* a = _adnimator.Get()) a->SetFloat("Speed", std::fabs(animSpeed * direction.x));
}

// The target kind is fixed when the routine starts, so changing targetKind alone does not redirect
// the hits; SetTarget does.
Routine EnemyController::Kus(TargetsToEnemy targetsToEnemy) {
  while (true) {
    co_await WaitSeconds(1.0);
    if (!attack) continue;
    HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
    const bool gameOver = gm != nullptr && gm->GameOver;
    if (Animator* a = _adnimator.Get()) {
      if (gameOver) {
        a->SetBool("Eating", true);
      } else {
        a->SetBool("Eating", false);
        a->SetTrigger("Attack");
      }
    }
    // Sent after game over too; that state only changes the animation. The damage field is read at
    // each hit, so a change applies from the next one.
    MyEventSystem::TriggerEvent(
        targetsToEnemy == TargetsToEnemy::Player ? EventKey::AttackPlayer : EventKey::AttackWall, damage);
  }
}
