#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// The kind of an item. The numbers are stored in the save file; the gaps are part of it.
enum class ItemType : std::int32_t {
  None = -1,
  Revolver = 0,
  Pistol = 1,
  Butcher = 2,
  Rifle = 3,
  Crusher = 4,
  Eagle = 5,
  MK1 = 6,
  Saboteur = 7,
  BrainOut = 8,
  ExpansiveAmmo = 20,
  ExplosiveAmmo = 21,
  IncendiaryAmmo = 22,
  RicochetAmmo = 23,
  StandartAmmo = 100,
};

template <>
struct EnumTraits<ItemType> {
  static constexpr std::array<std::pair<ItemType, const char*>, 15> entries{{
      {ItemType::None, "None"},
      {ItemType::Revolver, "Revolver"},
      {ItemType::Pistol, "Pistol"},
      {ItemType::Butcher, "Butcher"},
      {ItemType::Rifle, "Rifle"},
      {ItemType::Crusher, "Crusher"},
      {ItemType::Eagle, "Eagle"},
      {ItemType::MK1, "MK1"},
      {ItemType::Saboteur, "Saboteur"},
      {ItemType::BrainOut, "BrainOut"},
      {ItemType::ExpansiveAmmo, "ExpansiveAmmo"},
      {ItemType::ExplosiveAmmo, "ExplosiveAmmo"},
      {ItemType::IncendiaryAmmo, "IncendiaryAmmo"},
      {ItemType::RicochetAmmo, "RicochetAmmo"},
      {ItemType::StandartAmmo, "StandartAmmo"},
  }};
};

// A weapon kind: the value read as unsigned is below 9 (Revolver .. BrainOut). None and the
// ammunition kinds are not.
constexpr bool IsWeaponKind(ItemType type) { return static_cast<std::uint32_t>(type) < 9u; }
