#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class GameObject;
class IItem;
class Image;
class LocalizedLabel;
class RectTransform;
class Text;
class WeaponItem;

// One slot of the inventory grid: the item's icon on its quality colour, the stack as
// "x" and a count, the level, and the markers of a new, a fusable and an equipped item.
class itemSlot : public Component {
 public:
  Ref<RectTransform> SelfRect;
  Ref<::Image> Image;
  Ref<::Image> BG;
  Ref<Text> Amount;
  Ref<GameObject> lvl;  // the level label (a localised text reading LVL)
  Ref<GameObject> New;
  Ref<GameObject> REDY;
  Ref<GameObject> EquipCheker;
  Ref<GameObject> EquipCheker2;
  Ref<::Button> Button;
  bool IsAmmo = false;
  int LVL = 0;
  std::shared_ptr<WeaponItem> Item;
  Ref<LocalizedLabel> localizeStringEvent;

  // Fills the slot from a weapon or an ammunition item.
  void ShowItemSlot(const std::shared_ptr<IItem>& item);
  // What every item shows: quality colour, stack, markers, level label.
  void Show(const IItem& item);
};
