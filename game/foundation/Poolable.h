#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// Effect templates of the object pool named by value: the template whose object name is
// the value's name.
enum class Poolable : std::int32_t {
  RewolwerShell = 0,
  SplashHit_2 = 1,
  SplashHit_3 = 2,
  SplashHit_4 = 3,
  SplashHit_5 = 4,
  SplashHitWave = 5,
};

template <>
struct EnumTraits<Poolable> {
  static constexpr std::array<std::pair<Poolable, const char*>, 6> entries{{
      {Poolable::RewolwerShell, "RewolwerShell"},
      {Poolable::SplashHit_2, "SplashHit_2"},
      {Poolable::SplashHit_3, "SplashHit_3"},
      {Poolable::SplashHit_4, "SplashHit_4"},
      {Poolable::SplashHit_5, "SplashHit_5"},
      {Poolable::SplashHitWave, "SplashHitWave"},
  }};
};
