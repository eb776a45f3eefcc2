#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// One perk taken in a run; the run snapshot stores the list of them.
class Perk {
 public:
  enum class PerkType : std::int32_t {
    Damage = 0,
    Krit = 1,
    AttackSpeed = 2,
    Defends = 3,
    Repair = 4,
    BigKrit = 5,
    BigDamage = 6,
    BigAttackSpead = 7,
    BigDefends = 8,
  };

  PerkType perkTipe = PerkType::Damage;
  int Amount = 0;  // carried in the snapshot; no rule sets or reads it

  bool operator==(const Perk&) const = default;
};

template <>
struct EnumTraits<Perk::PerkType> {
  static constexpr std::array<std::pair<Perk::PerkType, const char*>, 9> entries{{
      {Perk::PerkType::Damage, "Damage"},
      {Perk::PerkType::Krit, "Krit"},
      {Perk::PerkType::AttackSpeed, "AttackSpeed"},
      {Perk::PerkType::Defends, "Defends"},
      {Perk::PerkType::Repair, "Repair"},
      {Perk::PerkType::BigKrit, "BigKrit"},
      {Perk::PerkType::BigDamage, "BigDamage"},
      {Perk::PerkType::BigAttackSpead, "BigAttackSpead"},
      {Perk::PerkType::BigDefends, "BigDefends"},
  }};
};
