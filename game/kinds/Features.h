#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// The kind of an item's feature slot; stored in the save file with the item's slots.
// 1-4 act on every shot; 0 and 100+ are passive.
enum class Features : std::int32_t {
  StandartShoot = 0,
  Expansive = 1,
  Explosive = 2,
  Pyro = 3,
  Ricochet = 4,
  PassWeapAddHolder = 100,
  PassWeapAddCritChance = 101,
  PassWeapAddCritDmg = 102,
  PassAmmoAdd = 200,
  PassAmmoAdd2 = 201,
  PassAmmoAdd3 = 202,
};

template <>
struct EnumTraits<Features> {
  static constexpr std::array<std::pair<Features, const char*>, 11> entries{{
      {Features::StandartShoot, "StandartShoot"},
      {Features::Expansive, "Expansive"},
      {Features::Explosive, "Explosive"},
      {Features::Pyro, "Pyro"},
      {Features::Ricochet, "Ricochet"},
      {Features::PassWeapAddHolder, "PassWeapAddHolder"},
      {Features::PassWeapAddCritChance, "PassWeapAddCritChance"},
      {Features::PassWeapAddCritDmg, "PassWeapAddCritDmg"},
      {Features::PassAmmoAdd, "PassAmmoAdd"},
      {Features::PassAmmoAdd2, "PassAmmoAdd2"},
      {Features::PassAmmoAdd3, "PassAmmoAdd3"},
  }};
};
