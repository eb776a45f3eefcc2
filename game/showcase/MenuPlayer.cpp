/*
 * Runs a shooter without input: each Update counts down the reload and shot timers, refreshes the
 * target, turns the weapon and calls Shoto when the target is near enough. Shoto holds fire while
 * a timer runs and keeps the magazine count. Shooting casts the ray and shows the result, relying
 * on the Target and dir that Update stored, so it needs an Update with a target before it.
 */
#include "game/showcase/MenuPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/World.h"
#include "game/battle/CameraShake.h"
#include "game/battle/EnemyController.h"
#include "game/battle/RangeWeapon.h"
#include "game/battle/WeaponTracer.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/PoolObjects.h"
#include "game/showcase/ONMENUEnemy.h"

namespace {
Vector3 PositionOf(const Ref<GameObject>& node, Vector3 fallback) {
  const GameObject* o = node.Get();
  return o != nullptr ? o->transform()->position() : fallback;
}
}  // namespace

void MenuPlayer::Update() {
  loadAmmoTimer -= Time::deltaTime;
  shoot_coldown -= Time::deltaTime;
  // The first child of the found object is the aim point; MenuShowcase::BuildDummy puts the chest
  // plate there. When nothing is found, Target keeps its last value.
  if (const EnemyController* target = World::FindObjectOfType<EnemyController>()) {
    const Transform* node = target->transform();
    if (node->childCount() > 0) Target = node->GetChild(0)->position();
  }
  if (Target.x == 0.0f && Target.y == 0.0f && Target.z == 0.0f) return;
  const Vector3 from = PositionOf(AimPoint, transform()->position());
  const Vector3 to = Target - from;
  const float distance = to.Magnitude();
  // A target on top of the aim point would divide by zero; the zero vector gives angle 0 instead,
  // as atan2(0, 0) is 0.
  dir = distance > 0.00001f ? to / distance : Vector3{};
  // Held to the front half-circle so the weapon never flips over: a target straight behind at 180
  // degrees gives 90. Only the angle is limited, not dir.
  angle = std::clamp(std::atan2(dir.y, dir.x) * 180.0f / 3.14159265f, -90.0f, 90.0f);
  if (GameObject* pivot = zRotate.Get()) pivot->transform()->SetRotation(angle);
  if (distance < kRange) Shoto();
}

void MenuPlayer::Shoto() {
  if (loadAmmoTimer > 0.0f || shoot_coldown > 0.0f) return;
  Shooting();
  currentBulletCount -= 1;
  // With the default shotReload of 0.2, shots come 0.21 to 0.25 seconds apart, plus the wait for
  // the next frame.
  shoot_coldown = shotReload + Random::Range(0.01f, 0.05f);
  if (currentBulletCount < 0) {
    loadAmmoTimer = ReloadTime;
    currentBulletCount = bulletCount;
  }
}

void MenuPlayer::FindWeapon() {
  // A living muzzle means the weapon is still the same one. When the weapon is replaced its muzzle
  // dies with it, and the next shot searches the figure again.
  if (gunPoint.IsAlive()) return;
  if (const RangeWeapon* weapon = gameObject()->GetComponentInChildren<RangeWeapon>()) {
    gunPoint = weapon->GunPoint;
    shellPoint = weapon->ShellPoint;
  }
}

void MenuPlayer::Shooting() {
  ++shotsFired;
  FindWeapon();
  if (Animator* a = zRotateAnimator.Get()) a->SetTrigger("Fire");
  const Vector3 from = PositionOf(AimPoint, transform()->position());
  Vector3 end = Target;
  // The ray is only as long as the way to the target, so nothing behind it can be hit. Without a
  // hit the tracer ends at Target; a hit on something that is no ONMENUEnemy shortens the tracer
  // and does no damage.
  const RaycastHit2D hit =
      Physics2D::Raycast({from.x, from.y}, {dir.x, dir.y}, Vector3::Distance(from, Target), layerMask);
  if (hit) {
    end = Vector3{hit.point.x, hit.point.y, 0.0f};
    if (hit.gameObject != nullptr) {
      if (ONMENUEnemy* dummy = hit.gameObject->GetComponent<ONMENUEnemy>()) dummy->Damage();
    }
  }
  StatickShakeCamera(0.01f, 0.1f);
  if (WeaponTracer* tracer = WeaponTracer::I.Get()) {
    tracer->CreateWeaponTracer(PositionOf(gunPoint, from), end, TraceType::Shoot);
  }
  Effects();
}

// The battle's muzzle flash and casing, where the scene has its pool and effect templates.
void MenuPlayer::Effects() {
  GameAssets* assets = GameAssets::Instance.Get();
  if (assets == nullptr || !PoolObjects::instance.IsAlive()) return;
  GameObject* gun = gunPoint.Get();
  Transform* weapon = gun != nullptr && gun->parent() != nullptr ? gun->parent()->transform() : nullptr;
  // The casing needs no muzzle and falls back to the figure's own position, while the flash below
  // is left out without one.
  if (assets->SimpleShel) {
    PoolObjects::Spawn(assets->SimpleShel, weapon, PositionOf(shellPoint, transform()->position()),
                       Random::Range(0.0f, 0.2f), 0.4f);
  }
  if (!assets->shootEff || gun == nullptr) return;
  GameObject* flash = PoolObjects::Spawn(assets->shootEff, weapon, gun->transform()->position(), -910.0f, 0.4f);
  if (flash == nullptr || weapon == nullptr) return;
  if (ParticleEmitter* particles = flash->GetComponentInChildren<ParticleEmitter>()) {
    // The sine of half the angle is the z component of the rotation's quaternion: a weapon turned
    // by 60 degrees gives -sin(30) = -0.5.
    const float halfRadians = weapon->rotation() * 0.5f * 3.14159265f / 180.0f;
    particles->startRotationMultiplier = -std::sin(halfRadians);
  }
}

void MenuPlayer::StatickShakeCamera(float intensity, float timer) { CameraShake::StatickShakeCamera(intensity, timer); }
