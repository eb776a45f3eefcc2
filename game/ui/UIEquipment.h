#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class IItem;
class Image;

// The menu's view of what the player carries into battle: the equipped weapon's and
// ammunition's pictures on their quality colours, following every equip.
class UIEquipment : public Component {
 public:
  Ref<Image> AmmoImage;
  Ref<Image> WeaponImage;
  Ref<Image> AmmoBG;
  Ref<Image> WeaponBG;

  void OnEquip(IItem* item);
  // Only the picture.
  void UpdateWeapon(IItem* item);
  void UpdateAmmo(IItem* item);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Routine ShowEquipment();
};
