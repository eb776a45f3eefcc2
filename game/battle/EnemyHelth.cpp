#include "game/battle/EnemyHelth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Blood.h"
#include "game/battle/Boss.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/ForceRagdoll.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Log.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/items/DropUnlocks.h"
#include "game/items/EnumExtentions.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/SaveSystem.h"

namespace {
// How a corpse comes to rest: slow enough to stop unseen (a third of a pixel a frame at 720
// lines), then held at no cost until something moves it.
constexpr RestRule2D kCorpseRest{0.05f, 0.15f, 0.5f, 0.5f};
// The rolling resistance of a round part (head, pelvis) on the ground, radians a second
// squared: a head that rolls off stops within a second instead of rolling on.
constexpr float kRollingDrag = 12.0f;
}  // namespace

void EnemyHelth::Init(Enemy* enemy, EnemyController* enemyController, RigidBody2D* body, Collider2D* collider,
                      Animator* animator) {
  _enemy = enemy;
  _enemyController = enemyController;
  _body = body;
  _collider = collider;
  _animator = animator;
  _hipBody = hip.IsAlive() ? hip->GetComponent<RigidBody2D>() : nullptr;
}

void EnemyHelth::Damage(int damage) {
  if (isDeath) return;
  if (Animator* a = _animator.Get()) a->SetTrigger("TackeDamage");
  // A hit during a flash, or in the rest after it, does not flash again: under sustained fire
  // (or burning) the body still shows its own colour and rim most of the time.
  if (Time::timeAsDouble >= nextFlash_) {
    nextFlash_ = Time::timeAsDouble + kFlashSeconds + kFlashRestSeconds;
    StartRoutine(Flash());
  }
  hp -= damage;
  if (hp <= 0) Destroy(Vector3{});
}

void EnemyHelth::Destroy(Vector3 direction) {
  if (Immortal || isDeath) return;
  // Set before the routine starts, so further hits or calls during its waits cannot begin a second
  // death.
  isDeath = true;
  StartRoutine(Death(direction));
}

void EnemyHelth::SetHP(int value) { hp = value; }

void EnemyHelth::StopSimulated() {
  if (RigidBody2D* b = _body.Get()) b->SetSimulated(false);
}

GameObject* EnemyHelth::GetRandomBone() const {
  if (_partJoint.empty()) return nullptr;
  const PartJoint& p = _partJoint[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_partJoint.size())))];
  return p.Part.IsAlive() ? p.Part->gameObject() : nullptr;
}

Routine EnemyHelth::Flash() {
  if (bodyColours_.empty()) {
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
      if (r->gameObject()->name() == "Shadow") continue;
      bodyColours_.emplace_back(r, r->color);
    }
  }
  for (auto& [renderer, colour] : bodyColours_) {
    if (SpriteRenderer* r = renderer.Get()) r->color = Color::Lerp(colour, Color::White(), 0.7f).WithAlpha(colour.a);
  }
  co_await WaitSeconds(kFlashSeconds);
  for (auto& [renderer, colour] : bodyColours_) {
    if (SpriteRenderer* r = renderer.Get()) r->color = colour;
  }
}

double EnemyHelth::CorpseDelay(int n) {
  if (n <= 10) return 5.0;
  if (n <= 15) return 4.0;
  if (n <= 20) return 3.0;
  if (n <= 25) return 2.0;
  if (n <= 30) return 1.0;
  if (n <= 35) return 0.6;
  if (n <= 40) return 0.1;
  return 0.0;
}

Routine EnemyHelth::Death(Vector3 direction) {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm != nullptr) {
    Enemy* self = _enemy.Get();
    auto& list = gm->Enemies;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [self](const Ref<Enemy>& e) { return !e.IsAlive() || e.Get() == self; }),
               list.end());
  }
  EnemySpawner::DisplayedEnemyCount -= 1;
  EnemySpawner::CurDestroyEnemyCount += 1;
  const int n = EnemySpawner::CurDestroyEnemyCount;
  if (gm != nullptr) gm->UIUpdate();
  if (GameObject* s = shadow.Get()) s->transform()->SetLocalScale(Vector3{});
  if (EnemyController* c = _enemyController.Get()) DestroyImmediate(c);

  if (HoldvaneGameManager::IsMobile && UpdateTimerTime::CurrentFps < 16) {
    co_await WaitSeconds(0.1);
    if (Enemy* e = _enemy.Get()) DestroyImmediate(e);
    co_await WaitSeconds(0.1);
    ReleaseBody();
    co_await ReleaseParts(direction);
  } else {
    if (Enemy* e = _enemy.Get()) DestroyImmediate(e);
    co_await ReleaseParts(direction);
    ReleaseBody();
  }

  const double wait = CorpseDelay(n);
  if (wait > 0.0) {
    co_await WaitSeconds(wait);
  } else {
    co_await NextFrame();
  }
  ::Destroy(gameObject());
  EnemySpawner::CurDestroyEnemyCount -= 1;
}

Routine EnemyHelth::ReleaseParts(Vector3 direction) {
  for (std::size_t i = 0; i < _partJoint.size(); ++i) {
    if (!_partJoint[i].Part.IsAlive()) continue;
    RagdollEnabled(_partJoint[i], direction);
    if (UpdateTimerTime::CurrentFps < 20) co_await NextFrame();
  }
}

void EnemyHelth::RagdollEnabled(const PartJoint& partJoint, Vector3 directionForce) {
  RigidBody2D* part = partJoint.Part.Get();
  if (part == nullptr) return;
  if (Collider2D* c = partJoint.Collider2D.Get()) c->SetEnabled(true);
  gameObject()->SetLayer(kRagdollLayer);
  Vector2 force;
  ForceMode2D mode = ForceMode2D::Force;
  if (directionForce.x == 0.0f && directionForce.y == 0.0f && directionForce.z == 0.0f) {
    const Vector3 f = ForceRagdoll::DefaultForce();
    force = {f.x, f.y};
  } else {
    force = {directionForce.x + 15.0f, directionForce.y + Random::Range(5.0f, 15.0f)};
    mode = ForceMode2D::Impulse;
  }
  // One push, once the part is a live body (a body that is not yet one ignores forces).
  part->SetSimulated(true);
  part->SetBodyType(BodyType2D::Dynamic);
  part->SetRestRule(kCorpseRest);
  if (dynamic_cast<CircleCollider2D*>(partJoint.Collider2D.Get()) != nullptr) part->SetRollingDrag(kRollingDrag);
  part->AddForce(force, mode);
  part->gameObject()->SetLayer(kRagdollLayer);
  if (UpdateTimerTime::CurrentFps > 20 && partJoint.Detacheble && Random::Value() > 0.5f) {
    const Vector3 at = part->transform()->position();
    if (UpdateTimerTime::CurrentFps > 15) {
      Blood::Spawn(part->transform(), Vector3{at.x, at.y, 0.0f}, 0.0f, BloodType::Flows);
    }
    if (HingeJoint2D* j = partJoint.Joint.Get()) j->SetEnabled(false);
  }
}

void EnemyHelth::ReleaseBody() {
  if (RigidBody2D* h = _hipBody.Get()) {
    h->SetSimulated(true);
    h->SetBodyType(BodyType2D::Dynamic);
    h->SetRestRule(kCorpseRest);
    h->gameObject()->SetLayer(kRagdollLayer);
  }
  if (Collider2D* c = _collider.Get()) c->SetEnabled(false);
  // The main body stays where the enemy fell, out of the simulation: the parts are the corpse.
  // Pinned to the pelvis it could not turn (no collider gives it inertia), so it held the
  // pelvis upright and the corpse knelt and shook on the ground for as long as it lay.
  if (RigidBody2D* b = _body.Get()) b->SetSimulated(false);
  if (Animator* a = _animator.Get()) a->SetEnabled(false);
  SpawnCoocies();
  if (Boss* boss = GetComponent<Boss>()) {
    boss->Fall();
    boss->SpawnWeapon();
  }
  SoundManager::PlayEnemySound();
}

void EnemyHelth::SpawnCoocies() {
  deathCount += 1;
  // The drops are given once per enemy, even if this is called again.
  if (deathCount > 1) return;
  DropItemChance();
  DropCoins();
}

void EnemyHelth::DropItemChance() {
  const float r = Random::Range(0.0f, 100.0f);
  const float chance = UpdateTimerTime::TimeWithoutDropItem / 360.0f * 10.0f + 0.5f;
  if (r <= chance) {
    const int best = SaveSystem::maxStage;
    const ItemType kind = EnumExtentions::Random<ItemType>([best](ItemType t) {
      const int v = static_cast<int>(t);
      if (t == ItemType::None || t == ItemType::ExpansiveAmmo || t == ItemType::StandartAmmo) return false;
      return (IsWeaponKind(t) && DropUnlocks::WeaponDrops(t, best)) || (best > 7 && v >= 20);
    });
    Log::Info("AddItemFromChest " + std::string(EnumName(kind)));
    const Vector3 at = transform()->position();
    if (EnumExtentions::IsWeapon(kind)) {
      DroppingItem::SpawnDroppingItem(at, ItemFabrica::Create<WeaponItem>(kind, ItemQuality::common, 1));
    } else {
      DroppingItem::SpawnDroppingItem(at, ItemFabrica::Create<AmmoItem>(kind, ItemQuality::common, 1));
    }
    UpdateTimerTime::TimeWithoutDropItem = 0.0f;
  }
  Log::Info("GetDropChance " + std::to_string(chance));
}

void EnemyHelth::DropCoins() {
  const float r2 = Random::Range(0.0f, 100.0f);
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  const int s = gm != nullptr ? gm->CurrentStage : 1;
  const int coins = static_cast<int>(std::sqrt(static_cast<float>(s)) + 1.0f);
  for (int i = 0; i < Random::Range(1, 4); ++i) {
    if (r2 < 50.0f) DroppingItem::SpawnDroppingCoins(transform()->position(), coins);
  }
}
