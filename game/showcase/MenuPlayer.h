#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Animator;

// The shooter behind the menu: it turns its weapon toward the first walking dummy the scene
// search finds and, once that is within range, fires at it with tracers and camera jitter,
// reloading after every magazine. Nothing it hits gains or loses anything of the game's.
class MenuPlayer : public Component {
 public:
  static constexpr float kRange = 6.0f;  // world units from the aim point

  Ref<GameObject> gunPoint;    // the muzzle: where tracers start (none: the held weapon's)
  Ref<GameObject> shellPoint;  // where casings leave (none: the held weapon's)
  Ref<GameObject> AimPoint;    // aiming and the hit ray start here
  Ref<GameObject> zRotate;     // turned to point the weapon
  Ref<Animator> zRotateAnimator;
  LayerMask layerMask;  // what the shot ray can hit
  Vector3 Target;       // the point aimed at; zero: nothing seen yet
  Vector3 dir;          // unit vector from the aim point to the target
  float angle = 0.0f;   // degrees

  int Damage = 1;               // carried, not read
  float criticalСhance = 0.2f;  // carried, not read (its first C is Cyrillic: the name is kept as it is)
  float criticalDamage = 0.2f;  // carried, not read
  float ReloadTime = 1.0f;      // seconds
  int bulletCount = 10;         // rounds a magazine holds after the first reload
  float shotReload = 0.2f;      // seconds between shots (plus 0.01..0.05)
  float loadAmmoTimer = 0.0f;   // seconds until the reload is over
  float shoot_coldown = 0.0f;   // seconds until the next shot
  int currentBulletCount = 0;
  int shotsFired = 0;  // since the start, for tools and tests

  bool AmmoIsLoaded() const { return loadAmmoTimer <= 0.0f; }
  bool CanAttack() const { return shoot_coldown <= 0.0f; }
  // Fires when loaded and cooled down; an empty magazine starts the reload.
  void Shoto();
  // One shot along dir: the "Fire" trigger, the hit ray, the jitter and the tracer.
  void Shooting();
  // The battle's direct camera jitter ("CAMERA_SHAKE").
  static void StatickShakeCamera(float intensity, float timer);

 protected:
  void Update() override;

 private:
  // The points of the weapon in the figure's hand, found again when it changes.
  void FindWeapon();
  void Effects();
};
