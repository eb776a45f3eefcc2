/*
 * Runs the gun frame by frame: AutoShooting or Shooting counts down two timers, calls back to aim,
 * then either fires through the given callback or asks LoadAmmo for rounds. The round count and
 * ammunition kind live in PlayerStats and the ammunition in use in PlayerEquipment, so this state
 * is shared beyond the weapon. Effects come by two paths: OnShoot answers the aiming component's
 * shot event, and ReloadRewolwer follows a successful reload. Create builds the object, and Init
 * must then connect it to the aiming.
 */
#include "game/battle/RangeWeapon.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/PoolObjects.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponItem.h"

namespace {
// A point that is unset or gone gives way to the component's own position, so the effect still has
// a place to appear.
Vector3 At(const Ref<GameObject>& point, const Component& fallback) {
  if (GameObject* o = point.Get()) return o->transform()->position();
  return fallback.transform()->position();
}
}  // namespace

void RangeWeapon::Init(PlayerAIM* playerAIM, std::shared_ptr<WeaponItem> weapon) {
  Item = std::move(weapon);
  _playerAIM = playerAIM;
  if (playerAIM != nullptr) {
    playerAIM->Weapon = this;
    // The weapon is the key of this subscription; OnDestroy removes it by the same key, or the
    // event would call into a destroyed weapon.
    playerAIM->OnShoot.Add(this, [this](const PlayerAIM::OnShootEventArgs& e) { OnShoot(e); });
  }
  const WeaponData* data = Item ? Item->GetData() : nullptr;
  _semiAutomatic = data != nullptr && data->SemiAutomatic;
  Assets = GameAssets::Instance;
}

void RangeWeapon::AutoShooting(const std::function<bool()>& aiming, const std::function<void()>& shoot) {
  loadAmmoTimer -= Time::deltaTime;
  shoot_coldown -= Time::deltaTime;
  if (shoot_coldown > 0.0f || loadAmmoTimer > 0.0f) return;
  if (!aiming()) return;
  if (PlayerStats::CurrentBulletCount <= 0) {
    LoadAmmo(PlayerEquipment::CurrentAmmo, false);
    return;
  }
  shoot();
  Fired();
}

// The timers run before the pointer is looked at, so a reload goes on with no finger down. Aiming
// comes ahead of the timer test, so the gun follows the pointer during a reload too.
void RangeWeapon::Shooting(const std::function<void(Vector2)>& aiming, const std::function<void(Vector2)>& shoot) {
  loadAmmoTimer -= Time::deltaTime;
  shoot_coldown -= Time::deltaTime;
  // The finger (or mouse) that began on the field and stays off the interface aims and fires;
  // one on a button belongs to the interface. A tap shorter than a frame still fires.
  Vector2 screen;
  if (!UiSystem::FieldPointer(screen)) return;
  const Camera* camera = Camera::main();
  const Vector3 world =
      camera != nullptr ? camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}) : Vector3{screen.x, screen.y, 0.0f};
  const Vector2 at{world.x, world.y};
  aiming(at);
  if (loadAmmoTimer > 0.0f || shoot_coldown > 0.0f) return;
  if (PlayerStats::CurrentBulletCount <= 0) {
    LoadAmmo(PlayerEquipment::CurrentAmmo, false);
    return;
  }
  shoot(at);
  Fired();
}

void RangeWeapon::Fired() {
  PlayerStats::CurrentBulletCount -= 1;
  if (!GameEvents::OnBulletCountChange.Empty()) GameEvents::OnBulletCountChange.Invoke();
  // The random part varies the rhythm: a ShotReload of 0.5 gives a pause between about 0.51 and
  // 0.55 seconds.
  shoot_coldown = PlayerStats::ShotReload + Random::Range(0.01f, 0.05f);
}

void RangeWeapon::LoadAmmo(const std::shared_ptr<PlayerAmmo>& ammo, bool force) {
  if (!ammo) return;
  // With the kinds made equal here the first branch below is taken, so the rounds in the magazine
  // are not put back.
  if (force) PlayerStats::CurAmmoType = ammo->ItemType;
  const std::shared_ptr<PlayerAmmo> current = PlayerEquipment::CurrentAmmo;
  if (!current) return;
  int magazine = 0;
  if (ammo->ItemType == PlayerStats::CurAmmoType) {
    magazine = current->IsInfinity ? PlayerStats::BulletCount
                                   : current->GetBullets(PlayerStats::BulletCount, PlayerStats::CurrentBulletCount);
  } else {
    // Rounds still in the magazine return to their own reserve before the kind changes: 4 left and
    // 20 in reserve make 24.
    if (!current->IsInfinity) current->BulletsCount += PlayerStats::CurrentBulletCount;
    magazine = ammo->GetBullets(PlayerStats::BulletCount, ammo->IsInfinity ? PlayerStats::BulletCount : 0);
  }
  PlayerStats::CurrentBulletCount = magazine;
  if (!GameEvents::OnBulletCountChange.Empty()) GameEvents::OnBulletCountChange.Invoke();
  // Only a magazine with rounds starts the timer and sets the ammunition in use. On 0 no timer
  // runs, so the firing methods can ask again on the next frame.
  if (PlayerStats::CurrentBulletCount > 0) {
    if (!Reload.Empty()) Reload.Invoke();
    loadAmmoTimer = PlayerStats::ReloadTime;
    PlayerStats::CurAmmoType = ammo->ItemType;
    PlayerEquipment::SetCurrent(ammo);
    ReloadRewolwer();
  } else if (hearingNoBullets_) {
    Console::Limited(LogLevel::Error, "RangeWeapon.NoRounds",
                     "RangeWeapon: no ammunition gives this weapon a round (its magazine holds 0); it cannot fire");
  } else if (!OnNoBullets.Empty()) {
    hearingNoBullets_ = true;
    OnNoBullets.Invoke();
    hearingNoBullets_ = false;
  }
}

// Semi-automatic guns eject a shell per shot in OnShoot and drop a magazine here, unless rifle is
// set; the others eject on reload only.
void RangeWeapon::ReloadRewolwer() {
  if (_semiAutomatic) {
    if (rifle) return;
    const Template magazine = EnumExtentionsBase::LoadPrefab<Template>(GameAsset::Magas);
    if (magazine) magazine.Instantiate(At(ShellPoint, *this), 0.0f, transform());
    return;
  }
  GameAssets* assets = Assets.Get();
  if (PoolObjects::instance.IsAlive() && assets != nullptr && assets->RevolwerShell) {
    PoolObjects::Spawn(assets->RevolwerShell, transform(), At(ShellPoint, *this), Random::Range(0.0f, 0.2f), 0.4f);
  }
}

void RangeWeapon::OnShoot(const PlayerAIM::OnShootEventArgs& /*e*/) {
  GameAssets* assets = Assets.Get();
  if (assets == nullptr || !PoolObjects::instance.IsAlive()) return;
  if (_semiAutomatic && assets->SimpleShel) {
    PoolObjects::Spawn(assets->SimpleShel, transform(), At(ShellPoint, *this), Random::Range(0.0f, 0.2f), 0.4f);
  }
  if (!assets->shootEff) return;
  GameObject* flash = PoolObjects::Spawn(assets->shootEff, transform(), At(GunPoint, *this), -910.0f, 0.4f);
  if (flash == nullptr) return;
  if (ParticleEmitter* particles = flash->GetComponentInChildren<ParticleEmitter>()) {
    // The z of the weapon's world rotation as a quaternion, negated.
    const float halfRadians = transform()->rotation() * 0.5f * 3.14159265f / 180.0f;
    // At 90 degrees the half angle is about 0.785 radians and the result about -0.707.
    particles->startRotationMultiplier = -std::sin(halfRadians);
  }
}

void RangeWeapon::OnDestroy() {
  if (PlayerAIM* aim = _playerAIM.Get()) aim->OnShoot.Remove(this);
}

RangeWeapon* RangeWeapon::Create(const WeaponData& data, GameObject* hand) {
  const GunShape& gun = data.Gun;
  GameObject* root = GameObject::Create(data.titleName.empty() ? "Weapon" : data.titleName.c_str(), hand);
  auto sprite = Sprite::Load(gun.art, {gun.length, 0.0f});
  const float w = static_cast<float>(sprite->nativePixelWidth());
  const float h = static_cast<float>(sprite->nativePixelHeight());
  // Art units (y down) to the gun's own space, the grip at the origin.
  const float scale = w > 0.0f ? gun.length / w : 0.0f;
  auto local = [&](const std::array<float, 2>& p) {
    // With art 200 wide and a length of 1 the scale is 0.005; a grip at (50, 40) and a muzzle at
    // (190, 20) give (0.7, 0.1). Art with no width has scale 0, which puts both points on the
    // grip.
    return Vector3{(p[0] - gun.grip[0]) * scale, -(p[1] - gun.grip[1]) * scale, 0.0f};
  };
  // The pivot is a fraction counted from the bottom, so y is turned round: a grip 40 down in art
  // 100 high gives 0.6.
  if (w > 0.0f && h > 0.0f) sprite->pivot = {gun.grip[0] / w, 1.0f - gun.grip[1] / h};
  root->AddComponent<SpriteRenderer>(sprite, Color::White(), 53);
  GameObject* muzzle = GameObject::Create("GunPoint", root);
  muzzle->transform()->SetLocalPosition(local(gun.gunPoint));
  GameObject* shell = GameObject::Create("ShellPoint", root);
  shell->transform()->SetLocalPosition(local(gun.shellPoint));
  auto* weapon = root->AddComponent<RangeWeapon>();
  weapon->GunPoint = muzzle;
  weapon->ShellPoint = shell;
  weapon->rifle = gun.rifle;
  return weapon;
}
