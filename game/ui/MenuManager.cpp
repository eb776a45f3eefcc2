/*
 * Runs the menu scene from loading to input. OnCreate settles the save and the equipment, and
 * OnStart relies on both when it arms the figure, refreshes the item views and raises the resume
 * prompt. Each frame then refits the lens, updates the screen and turns Escape into a press on the
 * top panel's own button. Panels and buttons are found by object name, so the names here must
 * match those the screen builder gives.
 */
#include "game/ui/MenuManager.h"

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/battle/Player.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/IItem.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemEvents.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/UIMenu.h"

namespace {
// The panels back answers to, the top one first, with the button that closes each (none: the
// panel waits for its answer).
struct BackTarget {
  const char* panel;
  const char* button;
};
// AcceptPanel is built inside Settings, so it has to come first: with both open, back must answer
// the question and leave the settings up.
constexpr BackTarget kBackTargets[] = {
    {"FullScreen", "Close"}, {"AcceptPanel", "No"}, {"ItemPanel", "Close"}, {"Settings", "Close"}, {"Resume", nullptr},
};

// Depth first, leaving out inactive branches, so a hidden button of the same name is not picked.
// Null when no active one exists.
GameObject* ActiveDescendant(const GameObject& object, std::string_view name) {
  for (const auto& child : object.children()) {
    if (!child->activeSelf()) continue;
    if (child->name() == name) return child.get();
    if (GameObject* found = ActiveDescendant(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

bool MenuManager::BackHasTarget() {
  for (const BackTarget& target : kBackTargets) {
    if (GameObject::Find(target.panel) != nullptr) return true;
  }
  return false;
}

void MenuManager::Back() {
  for (const BackTarget& target : kBackTargets) {
    const GameObject* panel = GameObject::Find(target.panel);
    if (panel == nullptr) continue;
    GameObject* close = target.button != nullptr ? ActiveDescendant(*panel, target.button) : nullptr;
    if (Button* button = close != nullptr ? close->GetComponent<Button>() : nullptr) button->Press();
    // The first panel found ends the search even when nothing was pressed; that is how Resume
    // swallows the key.
    return;
  }
}

void MenuManager::OnCreate() {
  GameAssets::Init();
  // Without a data folder (some tests) there is no save to read or write: the player is a
  // returning one with the starting equipment.
  const bool persistent = !Device::PersistentDataPath().empty();
  firstStart_ = persistent && SaveSystem::FirstStart();
  if (!firstStart_ && persistent) SaveSystem::Load(false);
  // Fills in only what the load left empty, and before INMenuInit, so the screen starts with
  // equipment in place.
  if (!Inventory::_equipment) Inventory::SetEquipment(Inventory::StartEquipment());
  if (UIMenu* menu = uI.Get()) menu->INMenuInit();
}

void MenuManager::OnStart() {
  if (firstStart_ && firstStartJump) {
    SceneManager::LoadScene("Holdvane");
  } else if (!firstStart_ && Random::Value() > 0.5f) {
    AdManager::FullscreenShow();
  }
  const auto equipment = Inventory::_equipment;
  if (equipment && equipment->Weapon) {
    UseItem(equipment->Weapon.get());
  } else {
    Console::Error("Inventory.GetEquipment()?.Weapon IS Null");
  }
  MyEventSystem::TriggerEvent(EventKey::RefreshItems);
  if (Prefs::HasKey(SaveSystem::TempSaveKey)) {
    if (UIMenu* menu = uI.Get()) menu->Resime();
  }
  FitLens();
}

void MenuManager::FitLens() {
  // Upright keeps the last landscape framing (the card to turn the phone covers it).
  Camera* c = camera.Get();
  if (c == nullptr) return;
  // Must be read before the first write below, or a lens of 3 would be taken for the scene's own.
  if (sceneLens_ <= 0.0f) sceneLens_ = c->orthographicSize;  // the scene's own, for the wide screens
  if (c->aspect() < 1.0f || c->aspect() == lensAspect_) return;
  lensAspect_ = c->aspect();
  // An aspect of 1.33 gives 3, one of 1.78 the scene's lens.
  c->orthographicSize = c->aspect() < 1.4f ? 3.0f : sceneLens_;
}

void MenuManager::Update() {
  FitLens();
  if (UIMenu* menu = uI.Get()) menu->UIDisplayMenu();
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

void MenuManager::OnEnable() {
  ItemEvents::OnEquip.Add(this, [this](IItem* item) { UseItem(item); });
  AdManager::BannerShow();
}

void MenuManager::OnDisable() {
  ItemEvents::OnEquip.Remove(this);
  AdManager::HideBanner();
}

void MenuManager::UseItem(IItem* item) {
  // The item only decides whether to act; the weapon installed comes from the inventory's current
  // equipment.
  if (item == nullptr || !EnumExtentionsBase::IsWeapon(item->IType)) return;
  if (Player* player = Player::I()) player->InstallWeapon(Inventory::GetEquipment());
}
