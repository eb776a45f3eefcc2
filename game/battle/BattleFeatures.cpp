#include "game/battle/BattleFeatures.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyQueries.h"
#include "game/battle/HitEventArgs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/WeaponTracer.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/PoolObjects.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/Waits.h"
#include "game/items/Feature.h"
#include "game/items/PlayerEquipment.h"

namespace {
constexpr float kExplosionSeconds = 2.0f;
constexpr float kSpraySeconds = 0.4f;
constexpr float kBurnRadius = 1.0f;

float EffectAngle() { return Random::Range(0.0f, 0.2f); }
float SoundPitch() { return Random::Range(0.9f, 1.1f); }

Vector3 PositionOf(const GameObject* o) { return o->transform()->position(); }

// A bone of the enemy's figure, or the enemy's own object when it has none.
GameObject* RandomBone(Enemy* enemy) {
  GameObject* bone = enemy->GetRandomBone();
  return bone != nullptr ? bone : enemy->gameObject();
}
}  // namespace

void BattleFeatures::Install() {
  Feature::Battle.Explosion = &BattleFeatures::Explosion;
  // The features hand on the enemy as a component; the battle's shots only ever hit enemies.
  Feature::Battle.Incendiary = [](const Feature& feature, Vector3 at, Component* enemy, GameObject* object) {
    Incendiary(feature, at, static_cast<Enemy*>(enemy), object);
  };
  Feature::Battle.Ricochet = [](const Feature& feature, Vector3 at, Component* enemy) {
    Ricochet(feature, at, static_cast<Enemy*>(enemy));
  };
}

// Puts back a default set of hooks, so features no longer reach this code until Install is called
// again.
void BattleFeatures::Uninstall() { Feature::Battle = {}; }

int BattleFeatures::MaxDamage() { return PlayerStats::MaxDamage; }

void BattleFeatures::UseFeature(Vector3 shootPosition, Enemy* enemy, GameObject* gO) {
  // A feature may end the enemy or its object, so each one gets them checked again.
  const Ref<Enemy> target = enemy;
  const Ref<GameObject> hit = gO;
  const auto features = PlayerEquipment::Features;  // a copy: a feature may change the list
  for (const auto& feature : features) {
    if (feature) feature->UseFeature(shootPosition, target.Get(), hit.Get());
  }
}

void BattleFeatures::Explosion(const Feature& feature, Vector3 targetposition) {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  const float radius = feature.ExplosionRadius();
  const float damage = feature.ExplosionDamage(MaxDamage());
  Extensions::SetDelay(
      gm, [targetposition, radius, damage] { Blast(targetposition, radius, damage); }, Waits::Wait01);
  Blast(targetposition, radius, damage);
}

void BattleFeatures::Blast(Vector3 position, float radius, float damage) {
  PoolObjects::Spawn(GameAsset::Explosion, position, EffectAngle(), kExplosionSeconds);
  const std::vector<Ref<Enemy>> inRadius = EnemyQueries::GetEnemies(position, radius);
  // Who is hit is decided on the list as it stands; a hit may end an enemy before the next.
  const std::size_t hits = inRadius.size() < 3 ? inRadius.size() : 1;
  for (std::size_t i = 0; i < hits; ++i) {
    if (Enemy* enemy = inRadius[i].Get()) {
      enemy->TackeDamage(HitEventArgs(inRadius[i], damage, false, {position.x, position.y}, false));
    }
  }
  SoundManager::PlaySound(Sound::ExpAmmo, SoundPitch(), true);
}

void BattleFeatures::Incendiary(const Feature& feature, Vector3 targetposition, Enemy* enemy, GameObject* gameObject) {
  if (!BattleRefs::HoldvaneGM.IsAlive()) return;
  const float time = feature.IncendiaryTime();
  const int tick = feature.IncendiaryTickDamage(MaxDamage());
  const Vector3 place = gameObject != nullptr ? PositionOf(gameObject) : targetposition;
  Transform* parent = nullptr;
  if (gameObject != nullptr) {
    parent = gameObject->transform();
  } else if (PoolObjects* pool = PoolObjects::instance.Get()) {
    parent = pool->transform();
  }
  PoolObjects::Spawn(GameAsset::Fire, parent, place, EffectAngle(), time);
  const Ref<Enemy> direct = enemy;
  if (Enemy* e = direct.Get()) e->DotDamage(tick, time, place);
  for (const Ref<Enemy>& near : EnemyQueries::GetEnemies(targetposition, kBurnRadius)) {
    Enemy* e = near.Get();
    if (e == nullptr) continue;
    if (!(Random::Value() > 0.5f)) continue;
    e->DotDamage(tick, time, place);
    GameObject* bone = RandomBone(e);
    PoolObjects::Spawn(GameAsset::Fire, e->transform(), PositionOf(bone), EffectAngle(), time);
  }
}

void BattleFeatures::Ricochet(const Feature& feature, Vector3 targetposition, Enemy* enemy) {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (Random::Value() > 0.5f) return;
  gm->StartRoutine(Bounce(targetposition, Ref<Enemy>(enemy), feature.RicochetDamage(MaxDamage())));
}

Routine BattleFeatures::Bounce(Vector3 targetposition, Ref<Enemy> previous, float damage) {
  co_await Waits::Wait01;
  // The previous target is the one left out, even when it has died since (its reference
  // then matches nothing living, so every living enemy may be picked).
  const Enemy* excluded = previous.Get();
  Ref<Enemy> next;
  float best = 0.0f;
  for (const Ref<Enemy>& candidate :
       EnemyQueries::GetEnemies(targetposition, [excluded](const Ref<Enemy>& e) { return e.Get() != excluded; })) {
    const float d = Extensions::GetDistance(PositionOf(candidate->gameObject()), targetposition);
    if (!next.IsAlive() || d < best) {
      next = candidate;
      best = d;
    }
  }
  Enemy* enemy = next.Get();
  if (enemy == nullptr) co_return;
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->ShakeCamera(0.01f, 0.1f);
  if (WeaponTracer* tracer = WeaponTracer::I.Get()) {
    tracer->CreateWeaponTracer(targetposition, PositionOf(RandomBone(enemy)), TraceType::Ricochet);
  }
  const Vector3 point = PositionOf(RandomBone(enemy));
  const GameAssets* assets = GameAssets::Instance.Get();
  if (assets != nullptr && assets->bloodSpray) {
    PoolObjects::Spawn(assets->bloodSpray, enemy->transform(), point, EffectAngle(), kSpraySeconds);
  }
  // The hit may kill it: the features then act on its body, with no enemy.
  const Ref<GameObject> body = enemy->gameObject();
  enemy->TackeDamage(HitEventArgs(next, damage, false, {point.x, point.y}));
  SoundManager::PlaySound(Sound::ExpAmmo, SoundPitch(), true);
  UseFeature(point, next.Get(), body.Get());
}
