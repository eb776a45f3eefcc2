#include "game/battle/Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/MyEventSystem.h"

void Enemy::TackeDamage(HitEventArgs hitEvent) {
  if (EnemyHelth* h = helth.Get()) h->Damage(hitEvent.IntDamage());
  if (!BattleEvents::OnEnemyTakeDamage.Empty()) BattleEvents::OnEnemyTakeDamage.Invoke(hitEvent);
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

namespace {
// The stage's share of an ordinary enemy's hit points for one draw of the stage's range.
int OrdinaryAddition(int s, int draw) {
  if (s > 10) return static_cast<int>(std::pow(static_cast<double>(draw) * s, 0.8));
  return static_cast<int>(std::pow(static_cast<double>(draw) * (s + 1), 0.7));
}
constexpr int kLowDraw[2] = {15, 30};   // up to stage 10: 15..29
constexpr int kHighDraw[2] = {30, 60};  // after stage 10: 30..59
}  // namespace

int Enemy::StageHP(int baseHP, bool boss, int s, int ordinaryBaseHP) {
  int hp = baseHP;
  if (boss) {
    // A boss's extra hit points grow with the stage (300 in all at stage 7 from the 100 of
    // its template), and a boss is never less than three ordinary enemies of its stage.
    if (s > 5) hp += kBossExtraAt7 + kBossExtraPerStage * (s - 7);
    const int floor = static_cast<int>(std::ceil(kBossOverOrdinary * MeanOrdinaryHP(ordinaryBaseHP, s)));
    return std::max(hp, floor);
  }
  // The low range is drawn on every stage (the high one replaces it after stage 10).
  int draw = Random::Range(kLowDraw[0], kLowDraw[1]);
  if (s > 10) {
    draw = Random::Range(kHighDraw[0], kHighDraw[1]);
    if (s > 20) hp += (s % 5) * 50;
  }
  return hp + OrdinaryAddition(s, draw);
}

double Enemy::MeanOrdinaryHP(int baseHP, int s) {
  const int* range = s > 10 ? kHighDraw : kLowDraw;
  double sum = 0.0;
  for (int draw = range[0]; draw < range[1]; ++draw) sum += OrdinaryAddition(s, draw);
  double hp = baseHP + sum / (range[1] - range[0]);
  if (s > 20) hp += (s % 5) * 50;
  return hp;
}

void Enemy::OnCreate() {
  EnemyHelth* h = helth.Get();
  EnemyController* c = _enemyController.Get();
  if (h != nullptr) h->Init(this, c, _body.Get(), _collider.Get(), _animator.Get());
  if (c != nullptr) c->Init(_animator.Get());
}

void Enemy::OnStart() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  HP = StageHP(HP, Boss, gm != nullptr ? gm->CurrentStage : 1, OrdinaryHP);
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
