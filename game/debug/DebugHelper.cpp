/*
 * Drives a developer's panel whose buttons exist only while it is open: opening makes the whole
 * set from the template, closing destroys it. The buttons carry small closures that call the
 * game's static services, such as the inventory, the saves and the advertisements, so the panel
 * keeps no game state of its own beyond the open flag. The key shortcuts are polled every frame
 * and do not consult that flag.
 */
#include "game/debug/DebugHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/Wall.h"
#include "game/debug/DebugButton.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveSystem.h"

void DebugHelper::OnCreate() {
  if (!Activated) {
    // The parent is switched off rather than this object, which takes everything beside the panel
    // under that parent with it. A panel without a parent stays active.
    if (Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
  }
  if (::Button* button = ShowBtn.Get()) button->onClick.AddListener([this] { Show(); }, this);
  if (RectTransform* root = Root.Get()) root->gameObject()->SetActive(_show);
}

void DebugHelper::Update() {
  if (Input::GetKeyDown(KeyCode::LeftShift)) MyEventSystem::TriggerEvent(EventKey::DestroyAllEnemies);
  if (Input::GetKeyDown(KeyCode::L)) Localization::ResetState();
  if (Input::GetKeyDown(KeyCode::KeypadMinus)) ChangeTimeScale(-kTimeScaleStep);
  if (Input::GetKeyDown(KeyCode::KeypadPlus)) ChangeTimeScale(kTimeScaleStep);
}

void DebugHelper::ChangeTimeScale(float step) {
  // Kept to tenths, so ten steps down from 1 reach exactly 0.
  const float scaled = std::round((Time::timeScale + step) * 10.0f) / 10.0f;
  // Another step down from 0 gives -0.1, which is raised back to 0, so the game stays paused
  // instead of getting a negative scale.
  Time::timeScale = std::max(0.0f, scaled);
}

void DebugHelper::Show() {
  const bool wasOpen = _show;
  _show = !_show;
  if (wasOpen) {
    DestroyChildrens();
    if (RectTransform* root = Root.Get()) root->gameObject()->SetActive(false);
  } else {
    if (RectTransform* root = Root.Get()) root->gameObject()->SetActive(true);
    CreateButtons();
  }
  Log::Info(std::string("DebugHelper Show ") + (_show ? "True" : "False"));
}

// Returns null when the container or the template is missing, and then the action is dropped
// without a message.
DebugButton* DebugHelper::CreateButton(std::function<void()> action, const std::string& name) {
  RectTransform* root = Root.Get();
  if (root == nullptr || ButtonTemplate == nullptr) return nullptr;
  DebugButton* made = nullptr;
  // Instantiate works with a GameObject while the caller needs the DebugButton, so the closure
  // stores the button in a local on the way. That local is read right after the call, which relies
  // on the closure having run by then.
  Instantiate([&]() -> GameObject* {
    made = ButtonTemplate(root);
    return made != nullptr ? made->gameObject() : nullptr;
  });
  if (made != nullptr) made->Show(std::move(action), name);
  return made;
}

void DebugHelper::DestroyChildrens() {
  RectTransform* root = Root.Get();
  if (root == nullptr) return;
  // The pointers are gathered first, so the container's child list is not being walked while its
  // children are switched off and destroyed.
  std::vector<GameObject*> children;
  for (const auto& child : root->gameObject()->children()) children.push_back(child.get());
  for (GameObject* child : children) {
    if (child == nullptr) {
      Log::Eror("DebugHelper DestroyChildrens Null");
      continue;
    }
    // Off at once, so a panel opened again in this frame shows only its new buttons.
    child->SetActive(false);
    Destroy(child);
  }
}

void DebugHelper::AddItemFromChest() {
  const ItemType type = EnumExtentionsBase::Random<ItemType>(
      [](ItemType t) { return t != ItemType::None && t != ItemType::StandartAmmo; });
  ItemFabrica::CreateItem(type, ItemQuality::common, 1);
}

void DebugHelper::RemoveBtn() {
  const auto equipment = Inventory::GetEquipment();
  // An empty weapon slot leaves the inventory untouched.
  if (equipment && equipment->Weapon) Inventory::RemoveItem(equipment->Weapon);
}

void DebugHelper::ClearInventory() { Inventory::RemoveAllForce(); }

void DebugHelper::OpenTestScene() {
  SceneManager::LoadScene("TestScene");
  // The routine runs on the object kept across scenes, so it outlives this panel.
  Component* host = DontDestroy::I() != nullptr ? static_cast<Component*>(DontDestroy::I()) : this;
  // The action comes before its condition in the arguments: the stage becomes 1 once both parts of
  // the condition hold. The manager alone would not do, since one from the scene being left could
  // still be alive; the scene's name alone would not show that there is a manager to write to.
  Extensions::DoWhen(
      host,
      [] {
        if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->CurrentStage = 1;
      },
      [] { return SceneManager::ActiveSceneName() == "TestScene" && BattleRefs::HoldvaneGM.IsAlive(); });
}

// Runs on each opening, so labels built from live values are as fresh as the last opening. Only
// the test scene and feature buttons capture the panel; the rest need nothing from it.
void DebugHelper::CreateButtons() {
  CreateButton([] { Log::Eror("Check Debug"); }, "Check Debug");
  CreateButton([] { AddItemFromChest(); }, "AddItem");
  CreateButton([] { RemoveBtn(); }, "Remove");
  CreateButton([] { ClearInventory(); }, "ClearInventory");
  CreateButton(
      [] {
        int nulls = 0;
        // A missing list reports 0 nulls, the same as a list without gaps.
        if (const auto list = Inventory::GetItemList())
          nulls = static_cast<int>(std::count(list->begin(), list->end(), nullptr));
        Log::Warning(fmt::format("Inventory   Check Nulls => {0} of items is Null", nulls));
      },
      "Inventory Check Nulls ");
  CreateButton([] { SaveSystem::Save(); }, "Save Inventory ");
  CreateButton([] {}, "SaveCloud ");
  CreateButton([] {}, "LoadCloud ");
  CreateButton(
      [] {
        // The flag is lowered before the call, so Load starts with the saves marked as not loaded.
        SaveSystem::IsLoaded = false;
        SaveSystem::Load(false);
      },
      "Load ");
  // The same reset as deleting all progress in the settings.
  CreateButton([] { SaveSystem::DeleteAllProgress(); }, "DeleteSaves ");
  CreateButton(
      [] {
        // The wall is optional: the player is killed with or without one.
        if (Wall* wall = Wall::I.Get()) wall->FallingWalls();
        Player::Kill(true);
      },
      "KillPlayer ");
  CreateButton([] { MyEventSystem::TriggerEvent(EventKey::RefreshItems); }, "RefreshInventory ");
  CreateButton([this] { OpenTestScene(); }, "TestScene ");
  CreateButton(
      [] {
        // Saved straight after the change, so the coins do not wait for a later save.
        Inventory::AddCoins(10000);
        SaveSystem::Save();
      },
      "AddGold ");
  CreateButton(
      [] {
        // The count is set, not added to: a slot with 30 rounds and one with 250 both end at 100.
        // Empty slots are skipped.
        for (const auto& ammo : PlayerEquipment::SpecialAmmo) {
          if (ammo) ammo->BulletsCount = 100;
        }
      },
      fmt::format("AddBullets for {0} 100", PlayerEquipment::SpecialAmmo.size()));
  CreateButton(
      [this] {
        // The new buttons do nothing when clicked and serve as labels. They join the same
        // container and go when the panel closes; a second press adds them again, so 3 features
        // pressed twice leave 6 labels.
        for (const auto& feature : PlayerEquipment::Features) {
          if (feature) CreateButton([] {}, EnumName(feature->Type));
        }
      },
      "Show Features ");
  CreateButton(
      [] {
        for (const auto& [entry, text] : LocalisationExt::LocalisedStrings) Log::Info(entry + " " + text);
      },
      "LocalisedStringsToLog ");
  CreateButton([] { Log::Info(PlayerStats::GetInfo()); }, "PlayerStats.GetInfo ");
  CreateButton([] { AdManager::RewardedShow(); }, "Show RewarderAdd ");
  CreateButton([] { AdManager::FullscreenShow(); }, "FullscreenShow ");
  CreateButton(
      [] {
        if (AdManager* ads = AdManager::I()) ads->RequestBanner();
      },
      "BannerShow ");
}
