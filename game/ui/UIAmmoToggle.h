#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "game/ui/SpriteTextToggle.h"

class PlayerAmmo;

// The toggle of one battle ammunition: its icon and stock ("∞" when it never runs out),
// pressable only while rounds are left; the stock is refreshed at every reload.
class UIAmmoToggle : public SpriteTextToggle {
 public:
  std::shared_ptr<PlayerAmmo> Ammo;

  std::string GetAmmoCount() const;
  void Show(std::shared_ptr<PlayerAmmo> playerAmmo, std::function<void(bool)> p);
  void UpdateAmmoText();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Routine SubscribeWhenArmed();
};
