/*
 * Spawns pick-ups from the scene's templates, dresses item pick-ups by quality and kind, and pays
 * them into the run. A spawn function instantiates the template and then calls SetItem or SetCoins
 * on the result. After a rest, the Spirit and the trigger collider are switched on, and a touch
 * leads through OnTriggerEnter to Collect, CreditToRun and destruction. The credited_ flag is
 * shared by both ways of paying out, and the static live_ list is kept up to date by OnCreate and
 * OnDestroy.
 */
#include "game/battle/DroppingItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/GetItemsHalper.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/Spirit.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Sound.h"
#include "game/foundation/SoundManager.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"

namespace {
// Returns null both when the template is empty and when the made object has no DroppingItem, so
// callers test the result before filling it.
DroppingItem* SpawnFrom(const Template& prefab, Vector3 position, const char* what) {
  if (!prefab) {
    // Asked at every kill: at most once a second.
    Console::Limited(LogLevel::Warning, std::string("DroppingItem ") + what,
                     std::string("No ") + what + " pick-up template in the scene's catalogue: nothing is dropped");
    return nullptr;
  }
  GameObject* made = prefab.Instantiate(position, 0.0f);
  return made != nullptr ? made->GetComponent<DroppingItem>() : nullptr;
}

// Takes a pointer to member so that the check for a missing GameAssets sits in one place; without
// one, the empty Template goes on to SpawnFrom, which logs it.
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

// A null item leaves the look untouched and plays no sound.
void DroppingItem::SetItem(std::shared_ptr<IItem> item) {
  Item = std::move(item);
  if (!Item) return;
  const Color quality = EnumExtentionsBase::GetColor(Item->IQuality);
  if (SpriteRenderer* tile = spriteRenderer.Get()) tile->color = quality;
  if (SpriteRenderer* halo = glow.Get()) halo->color = quality.WithAlpha(0.45f);
  if (SpriteRenderer* picture = icon.Get()) {
    if (auto art = EnumExtentions::GetSprite(Item->IType)) {
      picture->sprite = art;
      const SpriteRenderer* tile = spriteRenderer.Get();
      // The icon fills 86% of the tile's width, so a tile 1.0 wide gives a side of 0.86; without a
      // tile sprite a fixed side is used.
      const float side = tile != nullptr && tile->sprite ? tile->sprite->size().x * 0.86f : 0.26f;
      const float k = FitScale(art->size(), side);
      picture->transform()->SetLocalScale({k, k, 1.0f});
      // Guns point at the enemies, as in the player's hand.
      picture->transform()->SetLocalRotation(EnumExtentions::IsWeapon(Item->IType) ? 30.0f : 0.0f);
    }
  }
  // Asked before this pick-up is credited, so it does not find itself in the run's items. Two
  // drops of a new kind lying uncollected therefore both count as new.
  const bool fresh = IsNewKind(Item->IType);
  if (GameObject* b = beam.Get()) {
    b->SetActive(fresh);
    // Each beam sprite keeps its own alpha, so a gradient built from several sprites survives the
    // tint.
    for (SpriteRenderer* r : b->GetComponentsInChildren<SpriteRenderer>()) r->color = quality.WithAlpha(r->color.a);
  }
  if (fresh) SoundManager::PlaySound(Sound::NewDrop);
}

bool DroppingItem::IsNewKind(ItemType kind) {
  auto holds = [kind](const std::shared_ptr<ItemList>& list) {
    if (!list) return false;
    return std::any_of(list->begin(), list->end(),
                       [kind](const std::shared_ptr<IItem>& i) { return i != nullptr && i->IType == kind; });
  };
  if (holds(Inventory::weaponItemList)) return false;
  if (const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get(); gm != nullptr && holds(gm->TemporaryItems))
    return false;
  return true;
}

float DroppingItem::FitScale(Vector2 natural, float side) {
  const float longest = std::max(natural.x, natural.y);
  // The negated comparisons also catch NaN, which would pass a plain "<= 0" test and end up in the
  // transform.
  if (!(longest > 0.0f) || !(side > 0.0f)) return 1.0f;
  return side / longest;
}

void DroppingItem::Update() {
  // The glow breathes and the beam shimmers, on real time so a paused field still glows.
  const float t = Time::realtimeSinceStartup;
  // Only a pick-up with an item breathes, between 0.88 and 1.12. The scale is set outright, not
  // multiplied, so any scale the glow had before is replaced.
  if (SpriteRenderer* halo = glow.Get(); halo != nullptr && Item) {
    const float k = 1.0f + 0.12f * std::sin(t * 4.0f);
    halo->transform()->SetLocalScale({k, k, 1.0f});
  }
  if (GameObject* b = beam.Get(); b != nullptr && b->activeSelf()) {
    // Only the width changes, from 0.85 to 1.15; the beam's height stays at 1.
    const float k = 1.0f + 0.15f * std::sin(t * 6.0f);
    b->transform()->SetLocalScale({k, 1.0f, 1.0f});
  }
}

void DroppingItem::DestroySelf() { ::Destroy(gameObject()); }

void DroppingItem::OnStageCompleate() { flyToPlayer = true; }

void DroppingItem::CreditToRun(HoldvaneGameManager& manager) {
  if (credited_) return;
  // Set before the manager is called, so a nested call during the payout cannot pay twice.
  credited_ = true;
  if (Item) manager.AddTemporaryitem(Item);
  // Runs for items too, whose Coins stay 0 unless set.
  manager.AddGold(Coins);
}

void DroppingItem::Collect() {
  // Several colliders can touch the pick-up before its removal is finished; later calls stop here.
  if (IsDestroyedOrDestroying() || gameObject()->IsDestroyed()) return;
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) CreditToRun(*gm);
  // Matters when there is no manager: CreditToRun was not called, yet the pick-up is going away
  // and must count as settled.
  credited_ = true;
  DestroySelf();
}

void DroppingItem::OnTriggerEnter(Collider2D* other) {
  if (other == nullptr) return;
  GameObject* o = other->gameObject();
  // Looks up through the parents, so a collider on a child object of the player or collector also
  // picks up.
  if (o->GetComponentInParent<Player>() != nullptr || o->GetComponentInParent<GetItemsHalper>() != nullptr) Collect();
}

void DroppingItem::OnCreate() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  if (Transform* t = transform()->Find("Icon")) icon = t->gameObject()->GetComponent<SpriteRenderer>();
  if (Transform* t = transform()->Find("Glow")) glow = t->gameObject()->GetComponent<SpriteRenderer>();
  if (Transform* t = transform()->Find("Beam")) beam = t->gameObject();
  // Drops dead entries before adding this one. Live() hands out this same vector by reference, so
  // iterators into it do not survive a spawn or a pick-up's OnDestroy.
  live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Ref<DroppingItem>& r) { return !r.IsAlive(); }),
              live_.end());
  live_.push_back(this);
}

void DroppingItem::OnStart() { StartRoutine(RestThenFly()); }

// Nothing in this class switches the Spirit or the collider off, so the rest depends on the
// template holding both disabled.
Routine DroppingItem::RestThenFly() {
  co_await WaitSeconds(kRestSeconds);
  if (Spirit* spirit = GetComponent<Spirit>()) spirit->SetEnabled(true);
  if (auto* trigger = GetComponent<Collider2D>()) trigger->SetEnabled(true);
}

void DroppingItem::OnEnable() {
  MyEventSystem::StartListening(EventKey::StageComplete, this, &DroppingItem::OnStageCompleate);
}

void DroppingItem::OnDisable() {
  MyEventSystem::StopListening(EventKey::StageComplete, this, &DroppingItem::OnStageCompleate);
}

void DroppingItem::OnDestroy() {
  live_.erase(std::remove_if(live_.begin(), live_.end(),
                             [this](const Ref<DroppingItem>& r) { return !r.IsAlive() || r.Get() == this; }),
              live_.end());
}
