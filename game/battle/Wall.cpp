/*
 * Keeps the barricade's points, its standing flag and its animator in step. Hits and the
 * resurrection arrive as events while the component is enabled, and a fall is announced by the
 * FallingWalls event. Heal and AddHP raise a fallen wall once its points are above 0, while SetHP
 * and LoadHP leave the standing flag alone.
 */
#include "game/battle/Wall.h"

#include <climits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/SoundManager.h"
#include "game/items/ItemMath.h"

float Wall::GetPercentHP() const {
  return MaxWallHP != 0 ? static_cast<float>(WallHP) / static_cast<float>(MaxWallHP) : 0.0f;
}

void Wall::SetHP(int hp) {
  MaxWallHP = hp;
  WallHP = hp;
  Log::Info("SetHP+ MaxWallHp" + std::to_string(MaxWallHP));
  Log::Info("SetHP+ WallHP" + std::to_string(WallHP));
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->UIUpdate();
}

void Wall::Heal(int heal) {
  const int healed = ItemMath::AddSaturating(WallHP, heal);
  WallHP = healed < MaxWallHP ? healed : MaxWallHP;
  if (WallHP > 0 && !WallIsStand) StandUp();
}

void Wall::AddHP(int amount) {
  // Missing points stay missing: 20 of 30 with 10 added becomes 30 of 40.
  WallHP = ItemMath::AddSaturating(WallHP, amount);
  MaxWallHP = ItemMath::AddSaturating(MaxWallHP, amount);
  if (WallHP > 0 && !WallIsStand) StandUp();
}

void Wall::LoadHP(int hp, int maxHp) {
  WallHP = hp;
  MaxWallHP = maxHp;
}

void Wall::FallingWalls() {
  SetDestraction(true);
  WallIsStand = false;
  MyEventSystem::TriggerEvent(EventKey::FallingWalls);
}

void Wall::TackeDamage(int damage) {
  if (WallHP > 0) {
    Fire("OnAttack");
    SoundManager::PlaySound(Sound::WallHit, Random::Range(0.95f, 1.1f), false);
    // INT_MIN has no positive counterpart in an int, so INT_MAX stands in for its negation.
    WallHP = ItemMath::AddSaturating(WallHP, damage > INT_MIN ? -damage : INT_MAX);
    if (WallHP > 0) return;
  }
  if (WallIsStand) {
    FallingWalls();
  } else {
    // A hit on a wall already down raises the event again without touching the animator.
    MyEventSystem::TriggerEvent(EventKey::FallingWalls);
  }
  // Overkill is dropped so that a later Heal counts from 0: 5 points hit for 8 give -3, then 0.
  if (WallHP < 0) WallHP = 0;
}

void Wall::Awakining() {
  WallHP = MaxWallHP;
  Fire("Awake");
  SetDestraction(false);
  WallIsStand = true;
}

void Wall::OnCreate() {
  animator = GetComponent<Animator>();
  I = this;
}

void Wall::OnEnable() {
  MyEventSystem::StartListening(EventKey::Awakining, this, &Wall::Awakining);
  MyEventSystem::StartListening(EventKey::AttackWall, this, &Wall::TackeDamage);
}

void Wall::OnDisable() {
  MyEventSystem::StopListening(EventKey::Awakining, this, &Wall::Awakining);
  MyEventSystem::StopListening(EventKey::AttackWall, this, &Wall::TackeDamage);
}

void Wall::OnStart() {
  // A wall loaded with 0 points before this call starts out fallen.
  if (WallHP <= 0) FallingWalls();
}

void Wall::StandUp() {
  WallIsStand = true;
  Fire("Awake");
  SetDestraction(false);
}

void Wall::SetDestraction(bool down) {
  if (Animator* a = animator.Get()) a->SetBool("Destraction", down);
}

void Wall::Fire(const char* trigger) {
  if (Animator* a = animator.Get()) a->SetTrigger(trigger);
}
