/*
 * Turns the arm, casts the shot's ray and works out its damage. AIMUpdate hands the weapon in hand
 * two callbacks, one to aim and one to fire, and the weapon decides when to call them. Aiming
 * leaves its result in dir, which Shoot uses for the ray, so a shot goes where the last aiming
 * pointed. Shoot damages the enemy first and then tells the OnShoot listeners, such as Player.
 */
#include "game/battle/PlayerAIM.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics2D.h"
#include "fmt/format.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/foundation/GameAsset.h"
#include "game/foundation/Log.h"
#include "game/foundation/PoolObjects.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponItem.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kAutoRange = 4.0f;  // world units from the aim origin

Vector2 Xy(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// For a range of 10 to 20 and a multiplier of 1.5, a critical hit gives 15 * 1.5 = 22.5, rounded
// to 22, whatever the roll was. The comparison is strict, so a chance of 0 gives no critical hits.
PlayerAIM::DamageRoll PlayerAIM::RollDamage(int roll, float v, int minDamage, int maxDamage, float critChance,
                                            float critMultiplier) {
  DamageRoll r;
  r.Damage = roll;
  r.IsCrit = v < critChance;
  if (r.IsCrit) {
    const float middle = static_cast<float>(maxDamage + minDamage) * 0.5f;
    r.Damage = Mathf::RoundToInt(critMultiplier * middle);
  }
  return r;
}

Vector3 PlayerAIM::AimOrigin() const {
  if (GameObject* o = AimPoint.Get()) return o->transform()->position();
  return transform()->position();
}

// With no weapon among the children gunPoint stays as it was; while it is empty, Shoot reports the
// aim origin as the muzzle.
void PlayerAIM::Init() {
  BattleRefs::PlayerAIM = this;
  if (RangeWeapon* w = gameObject()->GetComponentInChildren<RangeWeapon>()) gunPoint = w->GunPoint;
  Log::Info("Inintialisation Perk Bonuses ");
}

void PlayerAIM::AIMUpdate() {
  RangeWeapon* weapon = BattleRefs::Weapon.Get();
  if (HoldvaneGameManager::AutoShooting) {
    if (weapon != nullptr) {
      weapon->AutoShooting([this] { return AutoAiming(); }, [this] { AutoShooting(); });
    }
    // Manual aiming may have left the figure mirrored. AutoAiming works out its angle without
    // invert, so the facing, the scale and invert all go back to the right-hand side.
    invert = 1;
    m_FacingRight = true;
    transform()->SetLocalScale(Vector3::One());
  } else {
    if (weapon != nullptr) weapon->Shooting([this](Vector2 p) { Aiming(p); }, [this](Vector2 p) { Shoot(p); });
    // Flip changes the sign of the x scale: 1 gives 1 for facing right, -1 gives -1 for facing
    // left.
    invert = static_cast<int>(transform()->localScale().x);
  }
}

// Returns whether there is something to fire at, which the weapon asks through the callback, and
// sets dir, angle and Target on the way.
bool PlayerAIM::AutoAiming() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) {
    hasTarget = false;
    return false;
  }
  // The nearest living enemy; of equally near ones, the first listed.
  const Vector2 own = Xy(transform()->position());
  Enemy* candidate = nullptr;
  float nearest = 0.0f;
  for (const Ref<Enemy>& e : gm->Enemies) {
    if (!e.IsAlive()) continue;
    const float d = Vector2::Distance(own, Xy(e->transform()->position()));
    if (candidate == nullptr || d < nearest) {
      candidate = e.Get();
      nearest = d;
    }
  }
  if (candidate == nullptr) {
    hasTarget = false;
    return false;
  }
  const Vector2 origin = Xy(AimOrigin());
  // The nearest enemy is chosen by distance from the figure, but its range is measured from the
  // aim origin. A distance of exactly 4 is already out of range.
  hasTarget = Vector2::Distance(origin, Xy(candidate->transform()->position())) < kAutoRange;
  if (!hasTarget) return false;
  // A bone already torn off leaves the body's own position to aim at.
  GameObject* bone = candidate->GetRandomBone();
  const Vector2 at = Xy(bone != nullptr ? bone->transform()->position() : candidate->transform()->position());
  const Vector2 d = at - origin;
  const float length = d.Magnitude();
  dir = length > 0.00001f ? Vector3{d.x / length, d.y / length, 0.0f} : Vector3{};
  // Only the arm's angle is limited; dir keeps the full direction to the bone. A zero-length
  // distance gives a zero dir and so an angle of 0.
  angle = std::clamp(std::atan2(dir.y, dir.x) * kRadToDeg, -90.0f, 90.0f);
  if (GameObject* arm = zRotate.Get()) arm->transform()->SetRotation(angle);
  Target = Vector2{dir.x, dir.y} * 6.0f;
  return true;
}

void PlayerAIM::AutoShooting() { Shoot(Target); }

void PlayerAIM::Aiming(Vector2 p) {
  mouse = Vector3{p.x, p.y, 0.0f};
  if (GameObject* marker = Aim.Get()) marker->transform()->SetPosition(mouse);
  const float ownX = transform()->position().x;
  // A pointer exactly above or below the figure counts as left, so the facing is settled for every
  // position.
  if ((mouse.x > ownX && !m_FacingRight) || (mouse.x <= ownX && m_FacingRight)) Flip();
  const Vector3 d = mouse - AimOrigin();
  const float length = d.Magnitude();
  dir = length > 0.00001f ? d / length : Vector3{};
  const float inv = static_cast<float>(invert);
  // The angle is measured as if facing right and then given the facing's sign. Facing left with
  // dir (-0.6, 0.8), atan2(0.8, 0.6) is about 53 degrees, which becomes -53. Without the mirroring
  // it would be about 127 and be cut off by the default limit of 90.
  angle = std::clamp(std::atan2(dir.y, dir.x * inv) * kRadToDeg * inv, minAngle, maxAngle);
  if (GameObject* arm = zRotate.Get()) arm->transform()->SetRotation(angle);
}

// The flag and the scale must change together: Aiming decides by the flag, while AIMUpdate reads
// invert from the scale.
void PlayerAIM::Flip() {
  m_FacingRight = !m_FacingRight;
  Vector3 s = transform()->localScale();
  s.x = -s.x;
  transform()->SetLocalScale(s);
}

void PlayerAIM::Shoot(Vector2 targetposition) {
  const Vector3 origin3 = AimOrigin();
  const Vector2 origin = Xy(origin3);
  // The ray ends at the target's distance, so whatever stands beyond that point is not hit.
  const float distance = Vector2::Distance(origin, targetposition);
  const RaycastHit2D hit = Physics2D::Raycast(origin, Vector2{dir.x, dir.y}, distance, layerMask);
  Vector2 end = targetposition;
  // Kept as Refs because the damage below may end the enemy before the listeners look at it.
  Ref<Enemy> enemy;
  Ref<GameObject> go;
  if (hit) {
    end = hit.point;
    go = hit.gameObject;
    enemy = hit.gameObject->GetComponent<Enemy>();
    if (Enemy* e = enemy.Get()) {
      PoolObjects::Spawn(GameAsset::BloodSpray, Vector3{end.x, end.y, 0.0f}, Random::Range(0.0f, 0.2f), 0.4f);
      const int minDamage = PlayerStats::MinDamage;
      const int maxDamage = PlayerStats::MaxDamage;
      // The upper bound is left out: 10 and 20 roll 10 to 19. With equal bounds there is nothing
      // to draw, and the minimum is taken.
      const int roll = minDamage < maxDamage ? Random::Range(minDamage, maxDamage) : minDamage;
      const float v = Random::Value();
      const DamageRoll r =
          RollDamage(roll, v, minDamage, maxDamage, PlayerStats::CriticalСhance, PlayerStats::CriticalMultipler);
      const HitEventArgs args(enemy, static_cast<float>(r.Damage), r.IsCrit, end);
      e->TackeDamage(args);
      const WeaponItem* item = nullptr;
      if (RangeWeapon* w = Weapon.Get()) item = w->Item.get();
      const WeaponData* data = item != nullptr ? item->GetData() : nullptr;
      Log::Info(fmt::format("Shoot {0} PlayerStats CriticalСhance {1} ", args.ToString(), PlayerStats::CriticalСhance) +
                fmt::format("weapon Stats crit chance {0}", item != nullptr ? item->Stats.criticalСhance : 0.0f) +
                fmt::format("weapon get datata crit chance {0}", data != nullptr ? data->CritChance : 0.0f));
    }
  }
  // Both numbers are drawn before the check for listeners, so a shot uses them up whether or not
  // anyone listens.
  const float dx = Random::Range(0.0f, 0.1f);
  const float dy = Random::Range(0.0f, 0.1f);
  if (OnShoot.Empty()) return;
  OnShootEventArgs e;
  GameObject* muzzle = gunPoint.Get();
  e.GunEndPointPosition = muzzle != nullptr ? muzzle->transform()->position() : origin3;
  e.ShootPosition = Vector3{end.x + dx, end.y + dy, 0.0f};
  e.Enemy = enemy;
  e.GO = go;
  OnShoot.Invoke(e);
}
