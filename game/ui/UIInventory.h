#pragma once

#include <cstddef>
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
class ScrollRect;
class Toggle;
class itemSlot;

// The inventory screen of the main menu: a weapon tab and an ammunition tab, each a grid of
// slots rebuilt from the inventory on every refresh; pressing a slot opens the item
// details. Slots are built for the rows on screen and a screen beyond, and more as the grid
// scrolls towards them, so neither the start nor a refresh grows with the inventory. A badge counts items that are new
// or hold four or more copies until it is pressed; markers on the tabs show where such items are.
class UIInventory : public Component {
 public:
  enum class State : std::int32_t { Weapon = 0, Ammo = 1 };
  // Makes one empty slot under the grid container.
  using SlotTemplate = std::function<itemSlot*(RectTransform* parent)>;

  Ref<RectTransform> itemSlotContaner;
  // The grid's scroll view; without one every slot is built at once.
  Ref<ScrollRect> itemScroll;
  // Slots built at a time.
  static constexpr std::size_t kSlotBatch = 48;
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
  // Builds the next slots while the grid's built part ends less than a screen below the view.
  void PostUpdate() override;

 private:
  void BuildSlots(std::size_t count);
  bool NearTheEnd() const;
  void ClearSlots();
  void AddSlot(const std::shared_ptr<IItem>& item);
  // The badge's count and the tab markers after a rebuild.
  void CountAttention();

  UiEvent<>::ListenerId clearListener_ = 0;
  UiEvent<bool>::ListenerId showListener_ = 0;
  ItemList shown_;  // the tab's items in grid order; the first built_ have their slots
  std::size_t built_ = 0;
};
