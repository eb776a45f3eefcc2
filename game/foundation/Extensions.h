#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/kinds/EnumTraits.h"

class CameraRig;
class Collider2D;
class Image;
struct Collision2D;
class LineRenderer;
class RectTransform;
class SpriteRenderer;

// General helpers the whole game calls: rich-text colour, lenient parsing with the
// invariant number format, geometry, delayed and conditional actions, enemy queries and
// null-tolerant reads.
struct Extensions {
  // Text and parsing.
  static std::string InColor(std::string_view text, Color colour);
  static std::string ToRGBHex(Color colour);
  static std::uint8_t ToByte(float f);
  template <NamedEnum T>
  static T TryParseToEnum(std::string_view source);
  static int TryParceToInt(std::string_view str);
  static float TryPatseToFloat(std::string_view str);

  // Geometry (three-dimensional distances, as the rules say).
  static float GetDistance(Vector3 from, Vector3 to);
  static float GetDistance(const GameObject* from, const GameObject* to);
  static float GetDistance(const Component* from, const Component* to);
  static Vector3 GetDirectionTo(Vector3 pos, Vector3 directionPos);
  static Vector2 GetDirectionTo(Vector2 pos, Vector2 directionPos);
  static Vector2 GetDirectionTo(const Transform* transform, const Transform* directionTransform);
  static bool LayerInMask(int mask, int layer);

  // The layer of the object touched.
  static int Layer(const Collision2D& collision);
  static int Layer(const Collider2D* collider);

  // One-axis setters.
  static void SetX(Transform* t, float x);
  static void SetY(Transform* t, float y);
  static void SetZ(Transform* t, float z);
  static void SetLocalX(Transform* t, float x);
  static void SetLocalY(Transform* t, float y);
  static void SetLocalZ(Transform* t, float z);
  // Only the alpha of a line's start or end colour.
  static void SetStartColorAlpha(LineRenderer* line, float alpha);
  static void SetEndColorAlpha(LineRenderer* line, float alpha);
  // One or both components of the drawn size of a tiled or sliced sprite.
  static void SetSizeX(SpriteRenderer* sprite, float x);
  static void SetSizeY(SpriteRenderer* sprite, float y);
  static void SetSize(SpriteRenderer* sprite, Vector2 size);
  // One component of an interface element's anchored position.
  static void SetAncoredX(RectTransform* rect, float x);
  static void SetAncoredY(RectTransform* rect, float y);
  // Both or one component of an interface image's rectangle size.
  static void SetSize(Image* image, Vector2 size);
  static void SetSizeX(Image* image, float x);
  static void SetSizeY(Image* image, float y);
  // Shows or hides the component's object; nothing when it is absent or destroyed.
  static void SetActive(Component* component, bool value);

  // Invocation.
  static void SafeInvoke(const std::function<void()>& action) {
    if (action) action();
  }
  template <class T>
  static void SafeInvoke(const std::function<void(T)>& action, T p1) {
    if (action) action(p1);
  }
  template <class T1, class T2>
  static void SafeInvoke(const std::function<void(T1, T2)>& action, T1 p1, T2 p2) {
    if (action) action(p1, p2);
  }

  // Collections. The element, or the default value with an error on the console.
  template <class T>
  static T GetSafe(const std::vector<T>* list, int index);
  template <class T>
  static T GetSafe(const std::vector<T>& list, int index) {
    return GetSafe(&list, index);
  }
  template <class T, std::size_t N>
  static T GetSafe(const std::array<T, N>* array, int index);
  template <class T, std::size_t N>
  static T GetSafe(const std::array<T, N>& array, int index) {
    return GetSafe(&array, index);
  }
  template <class Map>
  static typename Map::mapped_type TryGetOrDefault(const Map& dictionary, const typename Map::key_type& key) {
    auto it = dictionary.find(key);
    return it != dictionary.end() ? it->second : typename Map::mapped_type{};
  }
  template <class Map>
  static typename Map::mapped_type TryGetOrCreate(Map& dictionary, const typename Map::key_type& key,
                                                  const typename Map::mapped_type& defaultValue) {
    auto it = dictionary.find(key);
    if (it != dictionary.end()) return it->second;
    dictionary.emplace(key, defaultValue);
    return defaultValue;
  }
  template <class Map>
  static void TrySetOrCreate(Map& dictionary, const typename Map::key_type& key,
                             const typename Map::mapped_type& value) {
    dictionary[key] = value;
  }
  template <class Map>
  static bool TryGetKeyValuePair(const Map& dictionary, const typename Map::mapped_type& value,
                                 std::pair<typename Map::key_type, typename Map::mapped_type>& pair) {
    for (const auto& entry : dictionary) {
      if (entry.second == value) {
        pair = {entry.first, entry.second};
        return true;
      }
    }
    pair = {};
    return false;
  }

  // Timed actions; each runs as a routine of the component's object and ends with it.
  static RoutineHandle SetDelay(Component* component, std::function<void()> action, float seconds);
  static RoutineHandle SetDelay(Component* component, std::function<void()> action, const WaitSeconds& wait);
  static RoutineHandle DoWhen(Component* component, std::function<void()> action, std::function<bool()> when);

  // The noise shake of a camera rig, as a routine for a component to start: the rig's noise
  // gains become amplitude and frecuence, and after `time` seconds both return to 0. A rig
  // with no noise component is given one (reported); nothing without a rig.
  static Routine SetShakeCamera(Ref<CameraRig> rig, float amplitude, float frecuence, float time);

 private:
  static std::optional<long long> ParseInteger(std::string_view str);
  static void ReportEmpty(const char* kind, const char* typeName, bool present);
  static void ReportOutOfRange(const char* kind, const char* typeName, int index);
};

// Shows or hides the object of a component of any type; nothing when it is absent or destroyed.
struct ExtObj {
  template <class T>
  static void SetActiveGO(T* component, bool active) {
    Extensions::SetActive(component, active);
  }
};

template <NamedEnum T>
T Extensions::TryParseToEnum(std::string_view source) {
  for (const auto& [value, name] : EnumTraits<T>::entries) {
    if (source == name) return value;
  }
  if (auto number = ParseInteger(source)) return static_cast<T>(*number);
  return static_cast<T>(0);
}

template <class T>
T Extensions::GetSafe(const std::vector<T>* list, int index) {
  if (list == nullptr || list->empty()) {
    ReportEmpty("List", "List`1", list != nullptr);
    return T{};
  }
  if (index < 0 || index > static_cast<int>(list->size()) - 1) {
    ReportOutOfRange("list", "List`1", index);
    return T{};
  }
  return (*list)[static_cast<std::size_t>(index)];
}

template <class T, std::size_t N>
T Extensions::GetSafe(const std::array<T, N>* array, int index) {
  if (array == nullptr || array->empty()) {
    ReportEmpty("Array", "Array", array != nullptr);
    return T{};
  }
  if (index < 0 || index > static_cast<int>(N) - 1) {
    ReportOutOfRange("Array", "Array", index);
    return T{};
  }
  return (*array)[static_cast<std::size_t>(index)];
}
