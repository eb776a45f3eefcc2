/*
 * Keeps the combat numbers of the run and the perks that change them. SetStats starts from the
 * weapon's own values and replays the perk list, while AddPerk extends the list and applies the
 * new perk on top of the present numbers. Both go through AddPerkBonus, whose firstAdd flag
 * separates effects that are repeated for every weapon from those that happen once. PlayerAIM and
 * Player read the results for each shot and reload.
 */
#include "game/battle/PlayerStats.h"

#include <fmt/format.h>

#include "engine/core/ServiceState.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/items/ItemMath.h"
#include "game/items/WeaponItem.h"

namespace {
struct PlayerStatsState {
  ItemType CurAmmoType = ItemType::None;
  float ReloadTime = 0.0f;
  float ShotReload = 0.0f;
  int CurrentBulletCount = 0;
  int MaxDamage = 0;
  int MinDamage = 0;
  float CriticalСhance = 0.0f;
  float CriticalMultipler = 0.0f;
  int BulletCount = 0;
  std::vector<Perk> _perks;
};
ServiceState<PlayerStatsState> state("PlayerStats");
}  // namespace

// The public names are references bound once to the fields of state, so state has to be defined
// above them, and writing through either changes the same value.
ItemType& PlayerStats::CurAmmoType = state->CurAmmoType;
float& PlayerStats::ReloadTime = state->ReloadTime;
float& PlayerStats::ShotReload = state->ShotReload;
int& PlayerStats::CurrentBulletCount = state->CurrentBulletCount;
int& PlayerStats::MaxDamage = state->MaxDamage;
int& PlayerStats::MinDamage = state->MinDamage;
float& PlayerStats::CriticalСhance = state->CriticalСhance;
float& PlayerStats::CriticalMultipler = state->CriticalMultipler;
int& PlayerStats::BulletCount = state->BulletCount;
std::vector<Perk>& PlayerStats::_perks = state->_perks;

namespace {
// value += trunc(value / 100 * percent) + 1: even a tiny range grows by one.
int RaiseDamage(int value, int percent) {
  // A value of 25 at 20 percent gives a raise of 5 and a result of 31; 3 at 10 percent gives 0.3,
  // cut to 0, and a result of 4. The saturating additions keep large values from overflowing.
  const int raise = ItemMath::Truncate(static_cast<float>(value) / 100.0f * static_cast<float>(percent));
  return ItemMath::AddSaturating(ItemMath::AddSaturating(value, raise), 1);
}

// Zero values first get a base, since a percentage of a zero multiplier would add nothing. Only
// the multiplier grows with the percentage: 1.25 at 20 percent becomes 1.5, and a chance that is
// already set stays as it is.
void RaiseCritical(float percent) {
  if (PlayerStats::CriticalСhance == 0.0f) PlayerStats::CriticalСhance = 0.2f;
  if (PlayerStats::CriticalMultipler == 0.0f) PlayerStats::CriticalMultipler = 1.25f;
  PlayerStats::CriticalMultipler += percent * (PlayerStats::CriticalMultipler / 100.0f);
}

// Each perk shortens what the earlier ones left: at 20 percent, 0.5 seconds become 0.4 and then
// 0.32, so the delay shrinks without reaching zero in a few steps.
void ShortenShotReload(float percent) { PlayerStats::ShotReload += PlayerStats::ShotReload / -100.0f * percent; }
}  // namespace

// The weapon's values must be written before the replay; raising the old numbers instead would
// count every perk again at each installation.
void PlayerStats::SetStats(const WeaponItem& weapon) {
  const WeaponStats& stats = weapon.Stats;
  BulletCount = stats.bulletCount;
  ReloadTime = stats.ReloadTime;
  ShotReload = stats.shotReload;
  MaxDamage = stats.MaxDamage;
  MinDamage = stats.MinDamage;
  CriticalСhance = stats.criticalСhance;
  CriticalMultipler = stats.criticalDamage;
  // A copy: a perk's effect must not change the list being replayed.
  const std::vector<Perk> perks = _perks;
  for (const Perk& perk : perks) AddPerkBonus(perk, false);
}

// The perk enters the list first, so later SetStats calls replay it, and the game is saved once
// both the list and the numbers include it.
void PlayerStats::AddPerk(Perk perk) {
  _perks.push_back(perk);
  AddPerkBonus(perk, true);
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->Save();
}

void PlayerStats::AddPerkBonus(Perk perk, bool firstAdd) {
  switch (perk.perkTipe) {
    case Perk::PerkType::Damage:
    case Perk::PerkType::BigDamage: {
      const int percent = perk.perkTipe == Perk::PerkType::BigDamage ? 20 : 10;
      MaxDamage = RaiseDamage(MaxDamage, percent);
      MinDamage = RaiseDamage(MinDamage, percent);
      break;
    }
    case Perk::PerkType::Krit:
      RaiseCritical(10.0f);
      break;
    case Perk::PerkType::BigKrit:
      RaiseCritical(20.0f);
      break;
    case Perk::PerkType::AttackSpeed:
      ShortenShotReload(10.0f);
      break;
    case Perk::PerkType::BigAttackSpead:
      ShortenShotReload(20.0f);
      break;
    case Perk::PerkType::Defends:
    case Perk::PerkType::BigDefends:
      // The wall keeps its added hit points when the weapon changes, so a replay from SetStats
      // must not add them again. Repair below follows the same rule.
      if (firstAdd) {
        if (Player* player = Player::I()) player->IncreeseBarrikadeHealt(perk.perkTipe == Perk::PerkType::BigDefends);
      }
      break;
    case Perk::PerkType::Repair:
      if (firstAdd) {
        if (Player* player = Player::I()) player->Repair();
      }
      break;
  }
}

std::string PlayerStats::GetInfo() {
  std::string info = fmt::format("PlayerStats CurAmmo {0} ReloadTime {1} ShotReload {2}", EnumName(CurAmmoType),
                                 ReloadTime, ShotReload);
  info += fmt::format(" CurrentBulletCount {0} MaxDamage {1} MinDamage {2} CriticalСhance {3}", CurrentBulletCount,
                      MaxDamage, MinDamage, CriticalСhance);
  info += fmt::format(" CriticalMultipler {0} BulletCount {1}", CriticalMultipler, BulletCount);
  // The text before ends in a space, so the first perk needs no separator and the list reads like
  // "Damage,Krit"; with no perks nothing is added.
  for (std::size_t i = 0; i < _perks.size(); ++i) {
    if (i > 0) info += ",";
    info += EnumName(_perks[i].perkTipe);
  }
  return info;
}

void PlayerStats::ResetState() { state.Reset(); }
