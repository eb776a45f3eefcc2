/*
 * Fills an inventory slot from an item. ShowItemSlot chooses the weapon or the ammunition branch
 * by dynamic cast, sets the icon and leaves the look common to both to Show. The level is stored
 * before the label is refreshed, because the label's text reads LVL.
 */
#include "game/ui/itemSlot.h"

#include <string>

#include "engine/loc/LocalizedLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/AmmoItem.h"
#include "game/items/EnumExtentions.h"
#include "game/items/WeaponItem.h"

namespace {
void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
}  // namespace

void itemSlot::ShowItemSlot(const std::shared_ptr<IItem>& item) {
  if (!item) return;
  if (GameObject* label = lvl.Get()) localizeStringEvent = label->GetComponent<LocalizedLabel>();
  if (const auto weapon = std::dynamic_pointer_cast<WeaponItem>(item)) {
    // The global qualifier is needed because the member Image hides the class of the same name.
    if (::Image* icon = Image.Get()) icon->SetSprite(EnumExtentions::GetSprite(weapon->IType));
    Show(*weapon);
    IsAmmo = false;
    Item = weapon;
    LVL = weapon->lvl;
  } else if (const auto ammo = std::dynamic_pointer_cast<AmmoItem>(item)) {
    if (::Image* icon = Image.Get()) icon->SetSprite(EnumExtentions::GetSprite(ammo->IType));
    Show(*ammo);
    IsAmmo = true;
    LVL = ammo->lvl;
  }
  if (LocalizedLabel* label = localizeStringEvent.Get()) label->RefreshString();
}

void itemSlot::Show(const IItem& item) {
  gameObject()->SetActive(true);
  // This type shows no stack count, and both equip markers are on whatever isEquiped says.
  if (item.IType == ItemType::StandartAmmo) {
    if (Text* amount = Amount.Get()) amount->gameObject()->SetActive(false);
    SetShown(EquipCheker.Get(), true);
    SetShown(EquipCheker2.Get(), true);
  } else {
    if (::Image* bg = BG.Get()) bg->SetColor(item.GetColor());
    if (Text* amount = Amount.Get()) {
      std::string count = "x";  // built in two steps: "x" + to_string trips GCC 12's -Wrestrict at -O3
      count += std::to_string(item.amountInStack);
      amount->SetText(count);
    }
    SetShown(New.Get(), item.itsNew);
    // Lit from three in the stack: 2 leaves it off, 3 turns it on.
    SetShown(REDY.Get(), item.amountInStack > 2);
    SetShown(EquipCheker.Get(), item.isEquiped);
    SetShown(EquipCheker2.Get(), item.isEquiped);
  }
  SetShown(lvl.Get(), true);
}
