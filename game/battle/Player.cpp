#include "game/battle/Player.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Refs.h"
#include "game/foundation/UIEvents.h"

Player* Player::I() {
  if (Player* cached = i_.Get()) return cached;
  if (Player* found = World::FindObjectOfType<Player>()) i_ = found;
  return i_.Get();
}

void Player::PlayerDeath(bool firstdeathCheck) {
  isAlive = false;
  Pose(true);
  MyEventSystem::TriggerEvent(EventKey::PlayerDeath, firstdeathCheck);
}

void Player::Awakining() {
  MyEventSystem::TriggerEvent(EventKey::DestroyAllEnemies);
  health = 1;
  isAlive = true;
  Pose(false);
  if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get()) gm->GameOver = false;
}

void Player::OnPlayerDamage(int damage) {
  health -= damage;
  if (health <= 0 && isAlive) PlayerDeath(true);
}

bool Player::LvlUp() {
  const bool gained = lvl != MAX_LVL;
  if (gained) {
    lvl += 1;
    MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::LevelUp);
  }
  if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get()) gm->lvlUp = gained;
  return gained;
}

void Player::IncreeseBarrikadeHealt(bool big) {
  HoldvaneGameManager* gm = Refs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (::Wall* wall = gm->GetWall()) wall->AddHP(big ? 10 : 5);
  gm->ResetWallHP();
}

void Player::Repair() {
  HoldvaneGameManager* gm = Refs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (::Wall* wall = gm->GetWall()) wall->Heal(5);
  gm->ResetWallHP();
}

void Player::Kill(bool first) {
  if (Player* p = I()) p->PlayerDeath(first);
}

void Player::OnTriggerEnter(Collider2D* other) {
  if (other == nullptr) return;
  if (DroppingItem* pickup = other->gameObject()->GetComponentInParent<DroppingItem>()) pickup->Collect();
}

void Player::OnEnable() {
  MyEventSystem::StartListening(EventKey::AttackPlayer, this, &Player::OnPlayerDamage);
  MyEventSystem::StartListening(EventKey::Awakining, this, &Player::Awakining);
}

void Player::OnDisable() {
  MyEventSystem::StopListening(EventKey::AttackPlayer, this, &Player::OnPlayerDamage);
  MyEventSystem::StopListening(EventKey::Awakining, this, &Player::Awakining);
}

void Player::Pose(bool lying) {
  // Falls backwards onto the ground; stands up again in place.
  transform()->SetLocalRotation(lying ? 80.0f : 0.0f);
}
