#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Collider2D;

// The player's figure behind the barricade. (Until aiming and firing come, it only levels up,
// takes the enemies' hits, dies, stands up again when revived and collects pick-ups.)
class Player : public Component {
 public:
  static constexpr int MAX_LVL = 60;
  int lvl = 1;
  bool isAlive = true;
  int health = 1;
  int initCount = 0;

  // The scene's player: the cached one while it lives, else the one found in the scene.
  static Player* I();
  // Called by the scene's game manager when it starts.
  void Init() { ++initCount; }
  void PlayerDeath(bool firstdeathCheck);
  void Awakining();
  void OnPlayerDamage(int damage);
  bool LvlUp();
  // The barricade perks: 10 hit points when big, else 5, on both the current and the maximum
  // value; Repair heals 5, not above the maximum. Both refresh the wall bar.
  void IncreeseBarrikadeHealt(bool big);
  void Repair();
  static void Kill(bool first);

  void OnTriggerEnter(Collider2D* other) override;

 protected:
  void OnCreate() override { i_ = this; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pose(bool lying);
  static inline Ref<Player> i_;
};
