#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// A set of physics layers as a 32-bit mask (bit n = layer n), with look-ups by the layer
// names of the data file.
struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}    // NOLINT(google-explicit-constructor)
  constexpr operator std::uint32_t() const { return value; }  // NOLINT(google-explicit-constructor)
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }

  // -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  // Empty for unnamed layers.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};
