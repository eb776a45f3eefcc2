#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/kinds/Features.h"

class Component;
class GameObject;

// A live feature built from one slot of an item when a battle starts; it acts on every
// bullet of the weapon or ammunition it came from. Its strength is fixed when built.
class Feature {
 public:
  Features Type = Features::StandartShoot;
  int Lvl = 0;             // the item's quality value + lvl / 5
  float BaseValue = 1.0f;  // Lvl x 0.1 + 1
  bool IsPassive = false;

  // Applies the feature to one bullet that ended at targetposition, with the enemy and the
  // object it hit (either may be absent). The enemy is the battle's enemy component, which
  // only the battle's effects look into.
  void UseFeature(Vector3 targetposition, Component* enemy, GameObject* gameObject) const;
  // The three bullet effects, carried out by the battle (see BattleEffects).
  void Explosion(Vector3 targetposition) const;
  void Incendiary(Vector3 targetposition, Component* enemy, GameObject* gameObject) const;
  void Ricochet(Vector3 targetposition, Component* enemy) const;

  // The numbers of the battle effects.
  float ExplosionRadius() const { return BaseValue; }
  float ExplosionDamage(int maxDamage) const { return BaseValue * static_cast<float>(maxDamage) * 0.2f; }
  // Who a blast hits among the enemies within its radius: all of them when fewer than 3,
  // otherwise only the first.
  template <class Target>
  static std::vector<Target*> ExplosionTargets(const std::vector<Target*>& inRadius) {
    if (inRadius.size() < 3) return inRadius;
    return {inRadius.front()};
  }
  float IncendiaryTime() const { return BaseValue * 3.0f; }  // seconds
  int IncendiaryTickDamage(int maxDamage) const;
  float RicochetDamage(int maxDamage) const { return BaseValue * static_cast<float>(maxDamage); }

  // The battle carries out the effects (effects, enemies, sounds); until a battle scene
  // installs them the features only log.
  struct BattleEffects {
    std::function<void(const Feature&, Vector3)> Explosion;
    std::function<void(const Feature&, Vector3, Component*, GameObject*)> Incendiary;
    std::function<void(const Feature&, Vector3, Component*)> Ricochet;
  };
  static inline BattleEffects Battle;
};
