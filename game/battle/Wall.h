#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Animator;

// The barricade between the player and the enemies: it takes the enemies' hits, falls when
// its hit points run out (every enemy then turns on the player) and rises again when healed,
// strengthened or restored by a resurrection.
class Wall : public Component {
 public:
  static inline Ref<Wall> I;  // the most recently created wall

  Ref<Animator> animator;
  bool WallIsStand = true;
  int WallHP = 0;
  int MaxWallHP = 0;

  int GetHp() const { return WallHP; }
  int GetMaxHP() const { return MaxWallHP; }
  float GetPercentHP() const;
  // A new wall of `hp` of `hp` points.
  void SetHP(int hp);
  // Up to the maximum; a wall left with points stands up.
  void Heal(int heal);
  // Raises both the points and the maximum; a wall left with points stands up.
  void AddHP(int amount);
  void LoadHP(int hp, int maxHp);
  void FallingWalls();
  // One enemy hit.
  void TackeDamage(int damage);
  // Whole again after a resurrection.
  void Awakining();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  void StandUp();
  void SetDestraction(bool down);
  void Fire(const char* trigger);
};
