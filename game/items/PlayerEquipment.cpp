/*
 * Keeps the ammunition supplies and live features of a battle in one shared state object. Init, in
 * the header, calls BuildBattleState once and then loads the gun; SetCurrent switches supplies
 * during play, and Reset makes the next Init build again. SpecialStock takes a count of the
 * special rounds, and ResumedStock feeds such a count back into the next build.
 */
#include "game/items/PlayerEquipment.h"

#include <algorithm>

#include "engine/core/ServiceState.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemMath.h"

namespace {
struct EquipmentState {
  std::shared_ptr<PlayerAmmo> CurrentAmmo;
  std::shared_ptr<PlayerAmmo> _standartAmmo;
  std::vector<std::shared_ptr<PlayerAmmo>> SpecialAmmo;
  std::vector<std::shared_ptr<Feature>> Features;
  bool IsInited = false;
  std::optional<std::vector<AmmoStock>> ResumedStock;
};
ServiceState<EquipmentState> state("PlayerEquipment");
}  // namespace

// These references bind to fields of state, so state has to be defined above them: within one
// file, initialisation runs from top to bottom.
std::shared_ptr<PlayerAmmo>& PlayerEquipment::CurrentAmmo = state->CurrentAmmo;
std::shared_ptr<PlayerAmmo>& PlayerEquipment::_standartAmmo = state->_standartAmmo;
std::vector<std::shared_ptr<PlayerAmmo>>& PlayerEquipment::SpecialAmmo = state->SpecialAmmo;
std::vector<std::shared_ptr<Feature>>& PlayerEquipment::Features = state->Features;
bool& PlayerEquipment::IsInited = state->IsInited;
std::optional<std::vector<AmmoStock>>& PlayerEquipment::ResumedStock = state->ResumedStock;

// Appends to SpecialAmmo and Features without clearing them, so it expects both to be empty, as
// they are after Reset.
void PlayerEquipment::BuildBattleState(const std::shared_ptr<InventoryEquipment>& equipment) {
  _standartAmmo = InventoryEquipment::StandartAmmo()->ToPlayerAmmo();
  SpecialAmmo.push_back(_standartAmmo);
  if (equipment) {
    const auto ammo = equipment->Ammo();
    // Equipped standard rounds are already in the list and must not be added twice.
    if (ammo != InventoryEquipment::StandartAmmo()) SpecialAmmo.push_back(ammo->ToPlayerAmmo());
    if (equipment->Weapon) {
      const auto features = equipment->Weapon->GetFeatures();
      Features.insert(Features.end(), features.begin(), features.end());
    }
  }
  CurrentAmmo = _standartAmmo;
  if (ResumedStock) {
    for (const auto& supply : SpecialAmmo) {
      if (!supply || supply->IsInfinity) continue;
      for (const AmmoStock& stock : *ResumedStock) {
        // A negative count becomes 0. A supply with no entry of its kind keeps the count it was
        // built with.
        if (stock.IType == supply->ItemType) supply->BulletsCount = std::max(0, stock.BulletsCount);
      }
    }
    ResumedStock.reset();
  }
}

std::vector<AmmoStock> PlayerEquipment::SpecialStock(::ItemType magazineKind, int magazineRounds) {
  std::vector<AmmoStock> stock;
  for (const auto& supply : SpecialAmmo) {
    if (!supply || supply->IsInfinity || supply == _standartAmmo) continue;
    int rounds = supply->BulletsCount;
    // With 20 rounds in reserve and 8 of the same kind in the gun, the entry holds 28.
    if (supply->ItemType == magazineKind && magazineRounds > 0)
      rounds = ItemMath::AddSaturating(rounds, magazineRounds);
    stock.push_back({supply->ItemType, rounds});
  }
  return stock;
}

// CurrentAmmo and ResumedStock are left alone: the next build sets the first anew and uses up the
// second.
void PlayerEquipment::Reset() {
  SpecialAmmo.clear();
  Features.clear();
  IsInited = false;
}

void PlayerEquipment::SetCurrent(const std::shared_ptr<PlayerAmmo>& ammo) {
  if (!ammo) return;
  const std::shared_ptr<PlayerAmmo> old = CurrentAmmo;
  // Cleared before the new flag is set, so that choosing the supply already in use leaves it
  // marked as equipped.
  if (old) old->isEquipped = false;
  ammo->isEquipped = true;
  Features.insert(Features.end(), ammo->BulletFeature.begin(), ammo->BulletFeature.end());
  if (old) {
    // Takes out one entry per feature, matched by pointer, so other features in the list stay. One
    // that is not in the list is skipped.
    for (const auto& f : old->BulletFeature) {
      auto found = std::find(Features.begin(), Features.end(), f);
      if (found != Features.end()) Features.erase(found);
    }
  }
  CurrentAmmo = ammo;
}
