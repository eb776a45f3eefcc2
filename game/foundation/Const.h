#pragma once

// Constants shared by the interface and the item rules.
struct Const {
  static constexpr const char* Infinity = "∞";
  static constexpr const char* TreeDots = "...";
  static constexpr float UpgradeCoef = 0.05f;
};
