#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// Fixed interface phrases; each value's name is its entry in the "Global" table.
enum class LocalisedConstants : std::int32_t {
  Unlock = 0,
  Reloading = 1,
  DeleteSavesConfirm = 2,
};

template <>
struct EnumTraits<LocalisedConstants> {
  static constexpr std::array<std::pair<LocalisedConstants, const char*>, 3> entries{{
      {LocalisedConstants::Unlock, "Unlock"},
      {LocalisedConstants::Reloading, "Reloading"},
      {LocalisedConstants::DeleteSavesConfirm, "DeleteSavesConfirm"},
  }};
};
