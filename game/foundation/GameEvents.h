#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

// A process-wide multicast callback: subscribers add and remove themselves by a key they
// choose (usually the subscribing object), raisers call it only when it is not empty.
// Callbacks are called in the order they were added; changes made while it runs apply
// from the next call. A component key also owns its callbacks: they are not called once
// that component is being destroyed, and go by themselves.
template <class... Args>
class Multicast {
 public:
  using Callback = std::function<void(Args...)>;

  template <class K>
  void Add(const K* key, Callback callback) {
    const Component* owner = nullptr;
    if constexpr (std::is_base_of_v<Component, K>) owner = key;
    signal_.Connect(std::move(callback), owner, KeyOf(key));
  }
  void Add(const void* key, Callback callback) { signal_.Connect(std::move(callback), nullptr, KeyOf(key)); }
  // Removes every callback added under the key.
  void Remove(const void* key) { signal_.Disconnect(KeyOf(key)); }
  bool Empty() const { return signal_.Empty(); }
  std::size_t Count() const { return signal_.Count(); }
  void Clear() { signal_.DisconnectAll(); }
  void Invoke(Args... args) const { signal_.Invoke(std::forward<Args>(args)...); }

 private:
  static SignalKey KeyOf(const void* key) {
    SignalKey k;
    k.receiver = key;
    return k;
  }
  mutable Signal<Args...> signal_{SignalChanges::FromNextRaise};
};

// Static callback slots that survive scene changes (the items' own are ItemEvents, the
// battle's BattleEvents).
struct GameEvents {
  static inline Multicast<> OnBulletCountChange;
};
