/*
 * Builds ammunition items, new or merged one quality higher, and turns an owned item into its
 * battle supply. Both builders set the kind, quality and level first, because the features, stats
 * and level cap are worked out from them. CreateStats replaces the whole Stats record, so it has
 * to run before SetFeaturesBomuses adds the passive bonuses.
 */
#include "game/items/AmmoItem.h"

#include <algorithm>
#include <climits>

#include "engine/core/Console.h"
#include "game/items/AmmoData.h"
#include "game/items/FeatureExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemMath.h"
#include "game/items/ItemTemplates.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/WeaponItem.h"

std::shared_ptr<AmmoItem> AmmoItem::Create(ItemType type, ItemQuality quality, int lvl, bool equipped) {
  auto item = std::make_shared<AmmoItem>();
  item->IType = type;
  item->IQuality = quality;
  item->lvl = lvl;
  item->isEquiped = equipped;
  item->itsNew = true;
  item->CreateFeatures();
  item->CreateStats();
  item->SetMaxLvl();
  item->ID = item->IdentityHash();
  item->SetFeaturesBomuses();
  item->UpgradeStats();
  return item;
}

// The cast also gives null when the kind's template is not an ammunition one.
const AmmoData* AmmoItem::GetData() const { return dynamic_cast<const AmmoData*>(ItemTemplates::Load(IType)); }

void AmmoItem::CreateStats() {
  AmmoStats stats;
  if (const AmmoData* data = GetData()) {
    // Multiplied in 64 bits and then clamped, so a huge level cannot overflow int.
    const long long count = static_cast<long long>(data->Count) * lvl;
    stats.Count = static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX));
    stats.Infinite = data->Infinite;
    stats.DamageBonus = data->DamageBonus;
    stats.CritDamageBonus = data->CritDamageBonus;
    stats.CritChanceBonus = data->CritChanceBonus;
  } else {
    Console::Error("Ammo CreateStats: no ammunition template for " + EnumName(IType));
  }
  Stats = stats;
}

// The source item is left as it is; the result keeps its level and flags but gets an ID of its
// own.
std::shared_ptr<IItem> AmmoItem::Merge() const {
  auto item = std::make_shared<AmmoItem>();
  item->IType = IType;
  item->IQuality = static_cast<ItemQuality>(QualityValue(IQuality) + 1);
  item->lvl = lvl;
  item->isEquiped = isEquiped;
  item->itsNew = itsNew;
  item->CreateStats();
  item->SetMaxLvl();
  // Needs the raised IQuality set above, since it unlocks the slots of exactly that quality.
  item->UpgradeFeatures(*this);
  item->ID = item->IdentityHash();
  item->SetFeaturesBomuses();
  item->UpgradeStats();
  return item;
}

std::shared_ptr<PlayerAmmo> AmmoItem::ToPlayerAmmo() const {
  auto ammo = std::make_shared<PlayerAmmo>();
  ammo->IsInfinity = Stats.Infinite;
  ammo->ItemType = IType;
  ammo->BulletFeature = FeatureExtentions::GetActive(AvailableFeatures, *this);
  int magazine = 0;
  if (const auto& weapon = Inventory::GetEquipment()->Weapon) magazine = weapon->Stats.bulletCount;
  // A template Count of 3 at level 2 is 6 magazines; with 30 bullets each that makes 180 rounds.
  // With no weapon equipped the magazine is 0, and so are the rounds.
  const long long rounds = static_cast<long long>(Stats.Count) * magazine;
  ammo->BulletsCount = static_cast<int>(std::clamp<long long>(rounds, INT_MIN, INT_MAX));
  return ammo;
}
