#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/items/Feature.h"
#include "game/items/PlayerAmmo.h"

class InventoryEquipment;

// The equipment as a battle uses it: the ammunition supplies (the standard one first), the
// supply in use and the live features applied to every shot (the gun in the scene is
// BattleRefs::Weapon).
// It outlives battle scenes, so supplies and round counts carry over until Reset.
class PlayerEquipment {
 public:
  static std::shared_ptr<PlayerAmmo>& CurrentAmmo;
  static std::shared_ptr<PlayerAmmo>& _standartAmmo;
  static std::vector<std::shared_ptr<PlayerAmmo>>& SpecialAmmo;
  static std::vector<std::shared_ptr<Feature>>& Features;
  static bool& IsInited;
  // The special stock a resumed run brings: given to the supplies of the same kinds when they
  // are next built, then forgotten. Unset, the supplies start full.
  static std::optional<std::vector<AmmoStock>>& ResumedStock;

  static bool IsHaveFeature() { return !Features.empty(); }

  // Builds the battle state from the equipment on the first battle, then has the gun w load
  // the supply in use. Gun is the battle's weapon component; it offers
  // LoadAmmo(const std::shared_ptr<PlayerAmmo>&, bool force).
  template <class Gun>
  static void Init(const std::shared_ptr<InventoryEquipment>& equipment, Gun* w) {
    const bool build = !IsInited;
    if (build) BuildBattleState(equipment);
    if (w != nullptr) w->LoadAmmo(CurrentAmmo, false);
    if (build) IsInited = true;
  }
  // The supplies and features of a new battle (the part of Init before the gun is bound).
  static void BuildBattleState(const std::shared_ptr<InventoryEquipment>& equipment);
  // The rounds of every special supply (not the standard one), with the magazine's rounds
  // counted back to the supply of their kind.
  static std::vector<AmmoStock> SpecialStock(::ItemType magazineKind, int magazineRounds);
  // Forgets the supplies and features; the next Init builds them again.
  static void Reset();
  // Switches the supply in use and its features.
  static void SetCurrent(const std::shared_ptr<PlayerAmmo>& ammo);
};
