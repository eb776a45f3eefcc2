/*
 * Connects an enemy's health and movement to the rest of the game. On creation it hands both the
 * parts they work with, so its references must be filled in before then; on start it raises HP for
 * the stage and passes the result to the health. Hits and burn ticks share one method that lowers
 * the health and then announces the hit. Two bus events, heard only while enabled, kill the enemy
 * or turn it on the player.
 */
#include "game/battle/Enemy.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Refs.h"

void Enemy::TackeDamage(HitEventArgs hitEvent) {
  if (EnemyHelth* h = helth.Get()) h->Damage(hitEvent.IntDamage());
  if (!GameEvents::OnEnemyTakeDamage.Empty()) GameEvents::OnEnemyTakeDamage.Invoke(hitEvent);
}

void Enemy::DotDamage(int damage, float timer, Vector3 position) { StartRoutine(Dot(damage, timer, position)); }

// Waits before each tick, so the first damage lands after 0.1 s; a timer of zero or less does
// none.
Routine Enemy::Dot(int damage, float timer, Vector3 position) {
  // 32-bit on purpose: 0.3 leaves a remainder just above zero after three ticks, so it burns four times.
  float t = timer;
  while (t > 0.0f) {
    co_await WaitSeconds(0.1);
    t -= 0.1f;
    TackeDamage(HitEventArgs(this, static_cast<float>(damage), false, {position.x, position.y}, false));
  }
}

void Enemy::ONAnnigilation() {
  // Skips the hit points, but the health still refuses if it is immortal or already dead.
  if (EnemyHelth* h = helth.Get()) h->Destroy(Vector3{});
}

void Enemy::OnFallingWalls() {
  if (EnemyController* c = _enemyController.Get()) c->SetTarget(TargetsToEnemy::Player);
}

GameObject* Enemy::GetRandomBone() const {
  EnemyHelth* h = helth.Get();
  return h != nullptr ? h->GetRandomBone() : nullptr;
}

// Bosses gain only from stage 6, and the bonus wraps every five stages: 200 at stage 7, 0 at stage
// 10. Others get a random share: a of 20 at stage 1 gives 40 to the power 0.7, cut to 13. Above
// stage 10 a second roll replaces the first: c of 40 at stage 20 gives 210.
int Enemy::StageHP(int baseHP, bool boss, int s) {
  int hp = baseHP;
  if (boss) {
    if (s > 5) hp += (s % 5) * 100;
    return hp;
  }
  const int a = Random::Range(15, 30);
  int b = static_cast<int>(std::pow(static_cast<double>(a) * (s + 1), 0.7));
  if (s > 10) {
    const int c = Random::Range(30, 60);
    b = static_cast<int>(std::pow(static_cast<double>(c) * s, 0.8));
    if (s > 20) hp += (s % 5) * 50;
  }
  return hp + b;
}

void Enemy::OnCreate() {
  EnemyHelth* h = helth.Get();
  EnemyController* c = _enemyController.Get();
  if (h != nullptr) h->Init(this, c, _body.Get(), _collider.Get(), _animator.Get());
  if (c != nullptr) c->Init(_animator.Get());
}

void Enemy::OnStart() {
  HoldvaneGameManager* gm = Refs::HoldvaneGM.Get();
  HP = StageHP(HP, Boss, gm != nullptr ? gm->CurrentStage : 1);
  if (EnemyHelth* h = helth.Get()) h->SetHP(HP);
}

void Enemy::OnEnable() {
  MyEventSystem::StartListening(EventKey::DestroyAllEnemies, this, &Enemy::ONAnnigilation);
  MyEventSystem::StartListening(EventKey::FallingWalls, this, &Enemy::OnFallingWalls);
}

void Enemy::OnDisable() {
  MyEventSystem::StopListening(EventKey::DestroyAllEnemies, this, &Enemy::ONAnnigilation);
  MyEventSystem::StopListening(EventKey::FallingWalls, this, &Enemy::OnFallingWalls);
}
