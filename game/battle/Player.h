#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/battle/PlayerAIM.h"

class Animator;
class Collider2D;
class Enemy;
class InventoryEquipment;
class PlayerAmmo;
class RangeWeapon;
class WeaponItem;

// The player's figure behind the barricade: it holds the equipped weapon, aims and fires every
// frame while it lives, reacts to shots and reloads, takes the enemies' hits, dies, stands up
// again when revived, levels up and collects pick-ups.
class Player : public Component, public ContactReceiver {
 public:
  static constexpr int MAX_LVL = 60;
  int lvl = 1;
  bool isAlive = true;
  int health = 1;
  int initCount = 0;
  Ref<GameObject> weaponPos;  // the hand point; its first child is the weapon in hand
  std::shared_ptr<WeaponItem> equipedWeapon;
  Ref<Animator> animator;
  Ref<PlayerAIM> _playerAIM;

  // The scene's player: the cached one while it lives, else the one found in the scene.
  static Player* I();
  static std::shared_ptr<PlayerAmmo> CurAmmo();
  static RangeWeapon* CurWeapon();
  // Called by the scene's game manager when it starts: installs the equipped weapon and hands
  // it to the battle equipment, which loads the first magazine (with no reload reaction).
  void Init();
  RangeWeapon* InstallWeapon(const std::shared_ptr<InventoryEquipment>& equipment);
  void ReloadWeapon();
  void PLayerAIM_OnShoot(const PlayerAIM::OnShootEventArgs& e);
  static void UseFeature(Vector3 shootPosition, Enemy* enemy, GameObject* gO);
  // Takes the weapon's stand-up pose (a pose file of the assets; none: the pose stays): the
  // animation lets go of the bones for a moment while the pose is applied.
  Routine Standup(std::string pose);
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
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pose(bool lying);
  Routine StartAim();
  // The template's name decides the sounds and triggers; a weapon without one reads as a revolver.
  bool Rifled() const;
  bool IsPistol() const;
  static inline Ref<Player> i_;
};
