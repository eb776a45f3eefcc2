#pragma once

#include <cstdint>

// The battle panels carried by ShowEventPanel and HideEventPanel.
enum class UIEvents : std::int32_t {
  Awake = 0,
  Result = 1,
  LevelUp = 2,
};
