/*
 * Lists the stat labels an item's details can show, and pairs each with the text name used to look
 * up its translation.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// Stat labels of the item details; each value's name is its entry in the "Global" table.
enum class LocaliseItemStatKeys : std::int32_t {
  LvL = 0,
  Damage = 1,
  Magazine = 2,
  ReloadTime = 3,
  CriticalC = 4,
  CriticalD = 5,
  Count = 6,
  Feature = 7,
  DamageMin = 8,
  DamageMax = 9,
  Rateoffire = 10,
};

// A new label needs a value above, a pair here, a larger array size and an entry of the same
// spelling in the "Global" table, or its lookup fails and gives an empty text.
template <>
struct EnumTraits<LocaliseItemStatKeys> {
  static constexpr std::array<std::pair<LocaliseItemStatKeys, const char*>, 11> entries{{
      {LocaliseItemStatKeys::LvL, "LvL"},
      {LocaliseItemStatKeys::Damage, "Damage"},
      {LocaliseItemStatKeys::Magazine, "Magazine"},
      {LocaliseItemStatKeys::ReloadTime, "ReloadTime"},
      {LocaliseItemStatKeys::CriticalC, "CriticalC"},
      {LocaliseItemStatKeys::CriticalD, "CriticalD"},
      {LocaliseItemStatKeys::Count, "Count"},
      {LocaliseItemStatKeys::Feature, "Feature"},
      {LocaliseItemStatKeys::DamageMin, "DamageMin"},
      {LocaliseItemStatKeys::DamageMax, "DamageMax"},
      {LocaliseItemStatKeys::Rateoffire, "Rateoffire"},
  }};
};
