#pragma once

#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/GameEvents.h"

class Enemy;
class RangeWeapon;

// The player's aiming: every frame it turns the arm towards the pointer (manual mode) or the
// nearest enemy in range (automatic mode); on a shot it casts the ray, rolls the damage from
// the run's combat numbers, hands the hit to the enemy and tells its listeners.
class PlayerAIM : public Component {
 public:
  // One fired shot.
  struct OnShootEventArgs {
    Vector3 GunEndPointPosition;  // the muzzle at the shot
    Vector3 ShootPosition;        // where the shot ended, jittered a little, z 0
    Ref<::Enemy> Enemy;           // the enemy hit, or none
    Ref<GameObject> GO;           // the object whose collider was hit, or none
  };

  // The damage of one hit on the run's numbers, for a uniform draw v in [0, 1] and a roll from
  // [minDamage, maxDamage) (maxDamage when the two are equal). A draw below the critical chance
  // is critical: the middle of the range times the multiplier, rounded half to even.
  struct DamageRoll {
    int Damage = 0;
    bool IsCrit = false;
  };
  static DamageRoll RollDamage(int roll, float v, int minDamage, int maxDamage, float critChance, float critMultiplier);

  bool m_FacingRight = true;
  Ref<RangeWeapon> Weapon;
  LayerMask layerMask;
  Ref<GameObject> gunPoint;
  Ref<GameObject> Aim;
  float minAngle = -90.0f;
  float maxAngle = 90.0f;
  Ref<GameObject> zRotate;
  Ref<GameObject> AimPoint;
  Vector3 dir;
  Vector3 mouse;
  float angle = 0.0f;
  int invert = 1;
  Multicast<const OnShootEventArgs&> OnShoot;
  Vector2 Target;
  bool hasTarget = false;

  // One frame after the player starts: publishes itself and takes the muzzle of the weapon in hand.
  void Init();
  // Every frame while the player lives.
  void AIMUpdate();
  bool AutoAiming();
  void AutoShooting();
  // Turns the arm towards a world point (the field pointer's).
  void Aiming(Vector2 world);
  void Flip();
  void Shoot(Vector2 targetposition);

 private:
  Vector3 AimOrigin() const;
};
