/*
 * Shows the owned items of one kind, weapons or ammunition, as a grid of clickable slots. A tab
 * switch, an equip, the details panel opening or the RefreshItems event all end in
 * RefreshInventoryItems, which clears the grid, copies the current tab's items into shown_, builds
 * a first share of slots and recounts the badge and the tab markers. PostUpdate then adds batches
 * while the view is near the end of what is built. shown_ and built_ carry that progress between
 * frames, so the list must not be replaced without resetting the count.
 */
#include "game/ui/UIInventory.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/AmmoItem.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponItem.h"
#include "game/ui/InventoryPBHelper.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/itemSlot.h"

void UIInventory::OnCreate() {
  if (ItemPanel* panel = itemPanel.Get()) panel->OnEquip.AddListener([this] { RefreshInventoryItems(); }, this);
  if (Toggle* weapon = Weapon.Get()) {
    weapon->onValueChanged.AddListener(
        [this](bool on) {
          // A toggle also reports when it goes off. Without this check the tab being left would
          // claim _state for itself and rebuild its own grid.
          if (!on) return;
          _state = State::Weapon;
          RefreshInventoryItems();
        },
        this);
  }
  if (Toggle* ammo = Ammo.Get()) {
    ammo->onValueChanged.AddListener(
        [this](bool on) {
          if (!on) return;
          _state = State::Ammo;
          RefreshInventoryItems();
        },
        this);
  }
  PlayerEquipment::Reset();
  newCount = true;
}

void UIInventory::OnEnable() {
  MyEventSystem::StartListening(EventKey::RefreshItems, this, &UIInventory::SetInventory);
  // OnDisable needs the ids kept here to take the same listeners off again; without that pairing
  // each enable would stack one more call.
  if (InventoryPBHelper* mark = Mark.Get())
    clearListener_ = mark->OnClear.AddListener([this] { Mark_OnClear(); }, this);
  if (ItemPanel* panel = itemPanel.Get()) {
    showListener_ = panel->OnShow.AddListener([this](bool s) { ItemPanelOnShow(s); }, this);
  }
}

void UIInventory::OnDisable() {
  MyEventSystem::StopListening(EventKey::RefreshItems, this, &UIInventory::SetInventory);
  if (InventoryPBHelper* mark = Mark.Get()) mark->OnClear.RemoveListener(clearListener_);
  if (ItemPanel* panel = itemPanel.Get()) panel->OnShow.RemoveListener(showListener_);
}

void UIInventory::SetInventory() { RefreshInventoryItems(); }

ItemList UIInventory::GetItems() const {
  ItemList list;
  if (_state == State::Weapon) {
    for (const auto& weapon : Inventory::GetItems<WeaponItem>()) list.push_back(weapon);
  } else {
    for (const auto& ammo : Inventory::GetItems<AmmoItem>()) list.push_back(ammo);
  }
  return list;
}

void UIInventory::RefreshInventoryItems() {
  ClearSlots();
  ItemList list = GetItems();
  // An empty tab, whichever it is, shows the StandartAmmo entry alone. That is why the loop below
  // treats such an entry as an error only in a list longer than one.
  if (list.empty()) list.push_back(InventoryEquipment::StandartAmmo());
  shown_.clear();
  shown_.reserve(list.size());
  for (const auto& item : list) {
    if (item && item->IType == ItemType::StandartAmmo && list.size() > 1) {
      Console::Error("Ебать шо за ухня такого быть не должно");
    } else if (!item) {
      Console::Error("UIInventory Item is Null");
    } else {
      shown_.push_back(item);
    }
  }
  // As many as were built before (the view stays where the player scrolled it), at least a
  // batch; all of them where there is no scroll view to follow.
  const std::size_t wanted = itemScroll.Get() != nullptr ? std::max(built_, kSlotBatch) : shown_.size();
  // Reset only after wanted was taken from the old value. With 96 built before, up to 96 are built
  // again; on the first call 0 gives a batch of 48.
  built_ = 0;
  BuildSlots(wanted);
  // Runs after the slots because AddSlot clears itsNew: an item that just got its slot counts only
  // for a stack of four or more, while new items in the other tab or further down the grid still
  // count.
  CountAttention();
}

void UIInventory::BuildSlots(std::size_t count) {
  // Clamped to the list: with 60 items and 48 built, a batch of 48 stops at 60. built_ advances
  // even when AddSlot finds no template, so PostUpdate does not retry the same item for ever.
  const std::size_t end = std::min(shown_.size(), built_ + count);
  for (; built_ < end; ++built_) AddSlot(shown_[built_]);
}

bool UIInventory::NearTheEnd() const {
  const ScrollRect* scroll = itemScroll.Get();
  const RectTransform* content = itemSlotContaner.Get();
  const RectTransform* view = scroll != nullptr ? scroll->viewport() : nullptr;
  // Without rects to measure the answer is yes, so PostUpdate adds a batch per frame until the
  // list is done.
  if (content == nullptr || view == nullptr) return true;
  const float contentHeight = content->rect().height;
  const float viewHeight = view->rect().height;
  // Less than two screens built: the view reaches the end by any scroll.
  if (contentHeight < 2.0f * viewHeight) return true;
  // The position runs from 1 at the top to 0 at the bottom, so this is the built height still
  // below the view. With 3000 of content and 800 of view, 0.5 leaves 1100 and nothing is built;
  // 0.3 leaves 660, less than one view, and a batch follows.
  const float below = scroll->verticalNormalizedPosition() * (contentHeight - viewHeight);
  return below < viewHeight;
}

void UIInventory::PostUpdate() {
  if (built_ < shown_.size() && NearTheEnd()) BuildSlots(kSlotBatch);
}

void UIInventory::ClearSlots() {
  RectTransform* container = itemSlotContaner.Get();
  if (container == nullptr) return;
  Transform* t = container->transform();
  for (int i = t->childCount() - 1; i >= 0; --i) {
    GameObject* child = t->GetChild(i)->gameObject();
    // Out of the grid at once; the object itself goes at the end of the frame (a slot's
    // own click may be what is running now).
    child->SetActive(false);
    Destroy(child);
  }
}

void UIInventory::AddSlot(const std::shared_ptr<IItem>& item) {
  RectTransform* container = itemSlotContaner.Get();
  const SlotTemplate& make = std::dynamic_pointer_cast<AmmoItem>(item) ? AmmoSlotTemplate : itemSlotTemplate;
  itemSlot* slot = container != nullptr && make ? make(container) : nullptr;
  if (slot == nullptr) {
    Console::Error("UIInventory: no slot template to show the item");
    return;
  }
  if (::Button* button = slot->Button.Get()) {
    // The handler keeps Refs and resolves them at the press, since a refresh may have destroyed
    // the slot by then. The item is held by its shared_ptr and lives as long as the handler does.
    const Ref<ItemPanel> panel = itemPanel;
    const Ref<itemSlot> slotRef(slot);
    button->onClick.AddListener([panel, item, slotRef] {
      if (ItemPanel* p = panel.Get()) p->ShowItemPanel(item, slotRef.Get());
    });
  }
  slot->ShowItemSlot(item);
  item->itsNew = false;
}

void UIInventory::CountAttention() {
  int n = 0;
  bool weapon = false;
  bool ammo = false;
  if (const auto items = Inventory::GetItemList()) {
    for (const auto& item : *items) {
      // Each item adds one to the count, whatever its stack: 3 old copies are passed over, 4 count
      // as one.
      if (!item || !(item->itsNew || item->amountInStack >= 4)) continue;
      ++n;
      (EnumExtentions::IsWeapon(item->IType) ? weapon : ammo) = true;
    }
  }
  // A cleared badge is left alone, but the tab markers below go on following the count.
  if (newCount) {
    if (InventoryPBHelper* mark = Mark.Get()) mark->Show(n);
  }
  if (GameObject* checker = WeaponChecker.Get()) checker->SetActive(n > 0 && weapon);
  if (GameObject* checker = AmmoChecker.Get()) checker->SetActive(n > 0 && ammo);
}

void UIInventory::ItemPanelOnShow(bool s) {
  if (GameObject* panel = MainPanel.Get()) panel->SetActive(!s);
  if (GameObject* panel = PlayerPanel.Get()) panel->SetActive(!s);
  if (s) RefreshInventoryItems();
}

void UIInventory::Mark_OnClear() { newCount = false; }
