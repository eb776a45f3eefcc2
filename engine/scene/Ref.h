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

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { generation_ = 0; }

  // Two refs are equal when they were taken from the same object (alive or not).
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0 = empty; live generations start at 1
};
