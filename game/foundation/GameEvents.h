#pragma once

#include <functional>
#include <vector>

#include "game/foundation/HitEventArgs.h"

class IItem;

// A process-wide multicast callback: subscribers add and remove themselves by a key they
// choose (usually the subscribing object), raisers call it only when it is not empty.
template <class... Args>
class Multicast {
 public:
  void Add(const void* key, std::function<void(Args...)> callback) { entries_.push_back({key, std::move(callback)}); }
  // Removes every callback added under the key.
  void Remove(const void* key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
  }
  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }
  void Invoke(Args... args) const {
    const auto snapshot = entries_;  // subscribers may change while it runs
    for (const auto& e : snapshot) e.callback(args...);
  }

 private:
  struct Entry {
    const void* key;
    std::function<void(Args...)> callback;
  };
  std::vector<Entry> entries_;
};

using DamageEventArgs = Multicast<const HitEventArgs&>;

// Static callback slots that survive scene changes.
struct GameEvents {
  static inline Multicast<> OnBulletCountChange;
  static inline Multicast<IItem*> OnEquip;
  static inline DamageEventArgs OnEnemyTakeDamage;
};
