#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "game/foundation/CashEny.h"
#include "game/foundation/GameAsset.h"
#include "game/foundation/Sound.h"
#include "game/kinds/EnumTraits.h"
#include "game/kinds/ItemQuality.h"
#include "game/kinds/ItemType.h"

// One-line calls on the game's enumerations that need no item class: keyed loads of
// templates and sounds through the cache, quality colours, the weapon test and random picks
// of values. EnumExtentions (items) adds the item templates and icons; code above the
// foundation calls everything through that name.
class EnumExtentionsBase {
 public:
  // From the "GameAsset" folder, as a template (T = Template) or as a component on it
  // (T = PrefabComponent<C>).
  template <class T>
  static T LoadPrefab(GameAsset key) {
    return CashEny<T, GameAsset>::Load(key, "GameAsset");
  }
  static std::shared_ptr<const AudioClip> LoadSound(Sound key);
  // The quality's colour from the scene catalogue; without a catalogue the loading scene
  // is opened and the colour is transparent black.
  static Color GetColor(ItemQuality quality);
  static bool IsWeapon(ItemType type) { return static_cast<std::uint32_t>(type) < 9u; }

  // A uniformly random declared value (the value set includes None where declared).
  template <NamedEnum T>
  static T Random() {
    const auto values = EnumValues<T>();
    return Random(std::vector<T>(values.begin(), values.end()));
  }
  // Among the declared values for which the condition holds; T's default when none does.
  template <NamedEnum T>
  static T Random(const std::function<bool(T)>& condition) {
    std::vector<T> list;
    for (T value : EnumValues<T>()) {
      if (!condition || condition(value)) list.push_back(value);
    }
    return Random(list);
  }
  template <NamedEnum T>
  static T RandomExept(T exept) {
    const auto values = EnumValues<T>();
    std::vector<T> list(values.begin(), values.end());
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == exept) {
        list.erase(it);
        break;
      }
    }
    return Random(list);
  }
  // A uniformly random element; the caller passes a non-empty array (an empty one gives
  // T's default, as the list form does).
  template <class T, std::size_t N>
  static T Random(const std::array<T, N>& array) {
    if constexpr (N == 0) {
      return T{};
    } else {
      return array[static_cast<std::size_t>(::Random::Range(0, static_cast<int>(N)))];
    }
  }
  template <class T, std::size_t N>
  static T Random(const T (&array)[N]) {
    return array[static_cast<std::size_t>(::Random::Range(0, static_cast<int>(N)))];
  }
  // A uniformly random element, or T's default for an empty list (drawing nothing).
  template <class T>
  static T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(::Random::Range(0, static_cast<int>(list.size())))];
  }
};
