/*
 * Ranks items in five tiers, with their names and a plain number for arithmetic.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// The quality tier of an item; stored in the save file.
enum class ItemQuality : std::int32_t {
  // Merging adds 1 to the number, so the tiers must stay consecutive.
  common = 0,
  uncommon = 1,
  rare = 2,
  mythical = 3,
  legendary = 4,
};

template <>
struct EnumTraits<ItemQuality> {
  // A tier left out here would be missing from EnumValues and print as a number.
  static constexpr std::array<std::pair<ItemQuality, const char*>, 5> entries{{
      {ItemQuality::common, "common"},
      {ItemQuality::uncommon, "uncommon"},
      {ItemQuality::rare, "rare"},
      {ItemQuality::mythical, "mythical"},
      {ItemQuality::legendary, "legendary"},
  }};
};

constexpr int QualityValue(ItemQuality quality) { return static_cast<int>(quality); }
