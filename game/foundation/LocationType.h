/*
 * Tells two kinds of location apart; GMBase starts out as Holdvane.
 */
#pragma once

#include <cstdint>

enum class LocationType : std::int32_t {
  Holdvane = 0,
  Normal = 1,
};
