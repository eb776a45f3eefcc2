#pragma once

#include <cstdint>

// What an enemy walks to and hits.
enum class TargetsToEnemy : std::int32_t {
  Wall = 0,
  Player = 1,
};
