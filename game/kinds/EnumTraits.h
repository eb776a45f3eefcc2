#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Names of an enumeration's values. Resource names and text entries are built from value
// names, so every game enumeration that is looked up by name specialises this:
//   template <> struct EnumTraits<EventKey> { static constexpr std::array entries{...}; };
template <class T>
struct EnumTraits;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumTraits<T>::entries;
};

// The value's name, or its number as text when it has none.
template <NamedEnum T>
std::string EnumName(T value) {
  for (const auto& [v, name] : EnumTraits<T>::entries) {
    if (v == value) return std::string(name);
  }
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
}

// Every named value, in declaration order.
template <NamedEnum T>
auto EnumValues() {
  std::array<T, EnumTraits<T>::entries.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = EnumTraits<T>::entries[i].first;
  return values;
}

template <NamedEnum T>
bool EnumIsDefined(T value) {
  for (const auto& entry : EnumTraits<T>::entries) {
    if (entry.first == value) return true;
  }
  return false;
}
