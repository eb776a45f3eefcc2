#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/items/IItem.h"

class GameObject;
class InventoryPBHelper;
class ItemPanel;
class RectTransform;
class Toggle;
class itemSlot;

// The inventory screen of the main menu: a weapon tab and an ammunition tab, each a grid of
// slots rebuilt from the inventory on every refresh; pressing a slot opens the item
// details. A badge counts items that are new or hold four or more copies until it is
// pressed; markers on the tabs show where such items are.
class UIInventory : public Component {
 public:
  enum class State : std::int32_t { Weapon = 0, Ammo = 1 };
  // Makes one empty slot under the grid container.
  using SlotTemplate = std::function<itemSlot*(RectTransform* parent)>;

  Ref<RectTransform> itemSlotContaner;
  SlotTemplate itemSlotTemplate;
  SlotTemplate AmmoSlotTemplate;
  Ref<ItemPanel> itemPanel;
  Ref<InventoryPBHelper> Mark;
  Ref<GameObject> MainPanel;
  Ref<GameObject> PlayerPanel;
  Ref<Toggle> Weapon;
  Ref<Toggle> Ammo;
  Ref<GameObject> WeaponChecker;
  Ref<GameObject> AmmoChecker;
  State _state = State::Weapon;
  bool newCount = true;  // false for good once the badge was cleared

  void SetInventory();
  void RefreshInventoryItems();
  // The items of the current tab, in inventory order.
  ItemList GetItems() const;
  void ItemPanelOnShow(bool s);
  void Mark_OnClear();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClearSlots();
  void AddSlot(const std::shared_ptr<IItem>& item);
  // The badge's count and the tab markers after a rebuild.
  void CountAttention();

  UiEvent<>::ListenerId clearListener_ = 0;
  UiEvent<bool>::ListenerId showListener_ = 0;
};
