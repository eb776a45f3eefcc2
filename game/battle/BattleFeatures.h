#pragma once

#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class Enemy;
class Feature;
class GameObject;

// The battle side of the bullet features: explosive, incendiary and ricochet rounds acting
// on the battle's enemies, with their effects and sounds. Install puts them in
// Feature::Battle; timed parts run on the battle manager and end with it. Without a live
// battle manager the features do nothing.
class BattleFeatures {
 public:
  static void Install();
  static void Uninstall();

  // Every feature of the equipment on one bullet that ended at shootPosition, in list order
  // (the player's shot calls this after each shot; a ricochet after each bounce).
  static void UseFeature(Vector3 shootPosition, Enemy* enemy, GameObject* gO);

  static void Explosion(const Feature& feature, Vector3 targetposition);
  static void Incendiary(const Feature& feature, Vector3 targetposition, Enemy* enemy, GameObject* gameObject);
  static void Ricochet(const Feature& feature, Vector3 targetposition, Enemy* enemy);

  // The top of the run's damage range, which the features scale from.
  static int MaxDamage();

 private:
  static void Blast(Vector3 position, float radius, float damage);
  static Routine Bounce(Vector3 targetposition, Ref<Enemy> previous, float damage);
};
