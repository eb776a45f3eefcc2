#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"

// A weak handle to a GameObject or Component. Reads as empty once the target is
// destroyed (by Destroy at frame end, DestroyImmediate, or its scene unloading), so code
// can always ask "is it still alive?" before use.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) {        // NOLINT(google-explicit-constructor)
    if (target != nullptr) {
      const Object* object = target;
      slot_ = object->HandleSlot();
      generation_ = object->HandleGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const { return static_cast<T*>(Target()); }
  // The target as U, a class it derives from (Component, or an interface of the caller's
  // layer), checked by its dynamic type; null when it is gone or is no U. Unlike Get, this
  // needs only U's definition, so code that merely declares T can still reach the target.
  template <class U>
  U* As() const {
    return dynamic_cast<U*>(Target());
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // The liveness tests need only a declaration of T.
  explicit operator bool() const { return Target() != nullptr; }
  bool IsAlive() const { return Target() != nullptr; }
  void Reset() { generation_ = 0; }

  // Two refs are equal when they were taken from the same object (alive or not).
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  Object* Target() const { return generation_ == 0 ? nullptr : Object::Resolve(slot_, generation_); }

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0 = empty; live generations start at 1
};
