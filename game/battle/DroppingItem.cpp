/*
 * Spawns pick-ups and carries their contents into the player's run. The static spawners take a
 * template from the scene's GameAssets and fill in an item or coins. After a rest the Spirit and
 * the trigger are switched on, and contact with the player or a GetItemsHalper collects the
 * pick-up. The credited_ flag lets its contents count only once, and live_ tracks the existing
 * pick-ups.
 */
#include "game/battle/DroppingItem.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/GetItemsHalper.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/Spirit.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Refs.h"
#include "game/items/EnumExtentions.h"

namespace {
DroppingItem* SpawnFrom(const Template& prefab, Vector3 position, const char* what) {
  if (!prefab) {
    Console::Warning(std::string("No ") + what + " pick-up template in the scene's catalogue: nothing is dropped");
    return nullptr;
  }
  GameObject* made = prefab.Instantiate(position, 0.0f);
  return made != nullptr ? made->GetComponent<DroppingItem>() : nullptr;
}

// The member pointer selects which template to read. Without assets the result is an empty
// template, which SpawnFrom reports and turns into a null pick-up.
Template Catalogue(Template GameAssets::*field) {
  GameAssets* assets = GameAssets::Instance.Get();
  return assets != nullptr ? assets->*field : Template{};
}
}  // namespace

DroppingItem* DroppingItem::SpawnDroppingItem(Vector3 position, std::shared_ptr<WeaponItem> item) {
  DroppingItem* pickup = SpawnFrom(Catalogue(&GameAssets::DroppingItemPrefab), position, "weapon");
  if (pickup != nullptr) pickup->SetItem(std::move(item));
  return pickup;
}

DroppingItem* DroppingItem::SpawnDroppingItem(Vector3 position, std::shared_ptr<AmmoItem> item) {
  DroppingItem* pickup = SpawnFrom(Catalogue(&GameAssets::DroppingAmmoPrefab), position, "ammunition");
  if (pickup != nullptr) pickup->SetItem(std::move(item));
  return pickup;
}

DroppingItem* DroppingItem::SpawnDroppingCoins(Vector3 position, int Coins) {
  DroppingItem* pickup = SpawnFrom(Catalogue(&GameAssets::DroppingCoins), position, "coin");
  if (pickup != nullptr) pickup->SetCoins(Coins);
  return pickup;
}

void DroppingItem::SetItem(std::shared_ptr<IItem> item) {
  Item = std::move(item);
  if (!Item) return;
  SpriteRenderer* sprite = spriteRenderer.Get();
  if (sprite == nullptr) return;
  // A kind without an icon keeps the sprite that the template gave it.
  if (auto icon = EnumExtentions::GetSprite(Item->IType)) sprite->sprite = icon;
}

void DroppingItem::DestroySelf() { ::Destroy(gameObject()); }

void DroppingItem::OnStageCompleate() { flyToPlayer = true; }

void DroppingItem::CreditToRun(HoldvaneGameManager& manager) {
  // The flag is set before anything is added, so a second call, from Collect or elsewhere, adds
  // nothing.
  if (credited_) return;
  credited_ = true;
  if (Item) manager.AddTemporaryitem(Item);
  manager.AddGold(Coins);
}

void DroppingItem::Collect() {
  // Further contacts can arrive while the object is already being destroyed; they end here.
  if (IsDestroyedOrDestroying() || gameObject()->IsDestroyed()) return;
  if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get()) CreditToRun(*gm);
  // Also marks a pick-up collected while there is no manager, so it cannot be credited afterwards.
  credited_ = true;
  DestroySelf();
}

void DroppingItem::OnTriggerEnter(Collider2D* other) {
  if (other == nullptr) return;
  GameObject* o = other->gameObject();
  // Searches upwards, because the collider touched may sit on a child of the player or helper.
  if (o->GetComponentInParent<Player>() != nullptr || o->GetComponentInParent<GetItemsHalper>() != nullptr) Collect();
}

void DroppingItem::OnCreate() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  // Clears dead references before adding this one, so the list does not keep growing.
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Ref<DroppingItem>& r) { return !r.IsAlive(); }),
              live_.end());
  live_.push_back(this);
}

void DroppingItem::OnStart() { StartRoutine(RestThenFly()); }

Routine DroppingItem::RestThenFly() {
  // Contact cannot collect a pick-up built by BattleTemplates during this wait, as its trigger
  // starts off.
  co_await WaitSeconds(kRestSeconds);
  if (Spirit* spirit = GetComponent<Spirit>()) spirit->SetEnabled(true);
  if (auto* trigger = GetComponent<Collider2D>()) trigger->SetEnabled(true);
}

void DroppingItem::OnEnable() {
  // Paired with OnDisable, so a disabled pick-up no longer hears that the stage is complete.
  MyEventSystem::StartListening(EventKey::StageComplete, this, &DroppingItem::OnStageCompleate);
}

void DroppingItem::OnDisable() {
  MyEventSystem::StopListening(EventKey::StageComplete, this, &DroppingItem::OnStageCompleate);
}

void DroppingItem::OnDestroy() {
  // Compares with this as well, because the reference to an object may still count as alive while
  // its OnDestroy runs.
  live_.erase(std::remove_if(live_.begin(), live_.end(),
                             [this](const Ref<DroppingItem>& r) { return !r.IsAlive() || r.Get() == this; }),
              live_.end());
}
