#pragma once

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Console.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/ProcessReset.h"
#include "engine/scene/GameObject.h"
#include "game/kinds/EnumTraits.h"

// A template seen as one component of its root: Instantiate builds a copy and returns
// that component. Loaded through the cache as its own asset type, so it has its own table.
template <class C>
struct PrefabComponent {
  Template prefab;

  explicit operator bool() const { return static_cast<bool>(prefab); }
  const std::string& Name() const { return prefab.Name(); }
  // A copy under the parent; null (with an error) when the root lacks the component.
  C* Instantiate(Transform* parent = nullptr) const {
    if (!prefab) return nullptr;
    GameObject* root = prefab.Instantiate(parent);
    if (root == nullptr) return nullptr;
    C* component = root->GetComponent<C>();
    if (component == nullptr) {
      Console::Error("Template " + prefab.Path() + " has no component of the requested kind");
    }
    return component;
  }
};

// How an asset type is read from a resource path, and whether a stored asset still
// holds something. Specialise it for each asset type the cache serves; a specialisation
// that declares kReportsMissing reports a missing resource itself.
template <class T>
struct CashEnyLoader;

template <>
struct CashEnyLoader<Template> {
  static Template Load(const std::string& path) { return Resources::Load(path); }
  static bool Holds(const Template& asset) { return static_cast<bool>(asset); }
};

template <class C>
struct CashEnyLoader<PrefabComponent<C>> {
  static PrefabComponent<C> Load(const std::string& path) { return {Resources::Load(path)}; }
  static bool Holds(const PrefabComponent<C>& asset) { return static_cast<bool>(asset); }
};

template <>
struct CashEnyLoader<std::shared_ptr<const AudioClip>> {
  static std::shared_ptr<const AudioClip> Load(const std::string& path) { return AudioClipLibrary::Load(path); }
  static bool Holds(const std::shared_ptr<const AudioClip>& asset) { return asset != nullptr; }
};

// A process-wide cache of assets of type T1 keyed by values of the enumeration T2. Each
// pair of type arguments has its own table, so one key loaded as two asset types is
// loaded and kept twice. A key whose resource was missing is tried again on the next
// request (and reported again, at most once a second). Each table registers its reset with the first load.
template <class T1, class T2>
class CashEny {
 public:
  static inline std::map<T2, T1> CashDic;

  static T1 Load(T2 key, const std::string& folder) {
    auto it = CashDic.find(key);
    if (it != CashDic.end() && CashEnyLoader<T1>::Holds(it->second)) return it->second;
    const std::string name = EnumName(key);
    T1 result = CashEnyLoader<T1>::Load(folder + "/" + name);
    if (!CashEnyLoader<T1>::Holds(result)) {
      // A loader whose store already reports the miss with these words is not echoed.
      // Asked again at every use (each reload, each drop): at most once a second.
      if constexpr (!requires { CashEnyLoader<T1>::kReportsMissing; }) {
        Console::Limited(LogLevel::Error, "LoadPrefab " + folder + "/" + name,
                         fmt::format("LoadPrefab => GameAssets/{0} {1} is Null", name, ""));
      }
    }
    static const bool registered =
        ProcessReset::Register(std::string("CashEny ") + typeid(CashEny).name(), [] { CashDic.clear(); });
    (void)registered;
    CashDic[key] = result;
    return result;
  }
};
