/*
 * A plain RGBA value with helpers to build, blend and compare it, usable in constant expressions.
 * Nothing here clamps, so channels outside 0..1 pass through unchanged.
 */
#pragma once

#include <cstdint>

// A colour with float channels in 0..1 (values outside are allowed and clamped on use).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  constexpr bool operator==(const Color&) const = default;

  // 0xRRGGBB with full alpha, or 0xRRGGBBAA when withAlpha.
  static constexpr Color FromHex(std::uint32_t rgb, bool withAlpha = false) {
    if (withAlpha) {
      return {((rgb >> 24) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
              (rgb & 0xFF) / 255.0f};
    }
    // 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0; the top eight bits are ignored.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
  }
  // t is not limited to 0..1: going from 0 to 1 with t = 1.5, a channel reaches 1.5.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
};
