#pragma once

#include <functional>
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/battle/PlayerAIM.h"
#include "game/foundation/GameEvents.h"

class GameAssets;
class PlayerAmmo;
class WeaponData;
class WeaponItem;

// The gun in the player's hand: it paces firing with the time between shots and the reload,
// takes rounds from the magazine, reloads from the ammunition in use and throws out the shell,
// magazine and muzzle-flash effects.
class RangeWeapon : public Component {
 public:
  Ref<GameObject> GunPoint;    // the muzzle
  Ref<GameObject> ShellPoint;  // where shells and magazines leave
  float shoot_coldown = 0.0f;  // seconds until the next shot is allowed
  float loadAmmoTimer = 0.0f;  // seconds until the reload finishes
  bool rifle = false;          // drops no magazine on reload
  Ref<PlayerAIM> _playerAIM;
  bool _semiAutomatic = true;
  Ref<GameAssets> Assets;
  std::shared_ptr<WeaponItem> Item;
  Multicast<> Reload;       // a reload starts
  Multicast<> OnNoBullets;  // a reload found no rounds

  bool AmmoIsLoaded() const { return loadAmmoTimer <= 0.0f; }
  bool CanAttack() const { return shoot_coldown <= 0.0f; }

  void Init(PlayerAIM* playerAIM, std::shared_ptr<WeaponItem> weapon);
  // One frame of automatic firing: aiming says whether a target is in range, shoot fires at it.
  void AutoShooting(const std::function<bool()>& aiming, const std::function<void()>& shoot);
  // One frame of manual firing while a pointer that began on the field is held there (or
  // tapped it this frame): aiming turns towards the world point, shoot fires at it.
  void Shooting(const std::function<void(Vector2)>& aiming, const std::function<void(Vector2)>& shoot);
  // Fills the magazine from ammo (switching kinds when it is another kind); force makes ammo's
  // kind the current one first.
  void LoadAmmo(const std::shared_ptr<PlayerAmmo>& ammo, bool force);
  void ReloadRewolwer();

  // The weapon object of a template's gun, held at its grip under hand: its art, muzzle and
  // shell points. Not yet bound to the aiming (Init does that).
  static RangeWeapon* Create(const WeaponData& data, GameObject* hand);

 protected:
  void OnDestroy() override;

 private:
  void OnShoot(const PlayerAIM::OnShootEventArgs& e);
  void Fired();
  // True while OnNoBullets is being heard: a reload its handlers start that finds no rounds
  // either (a magazine of 0) must not raise it again, or the two would call each other forever.
  bool hearingNoBullets_ = false;
};
