#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/scene/Signal.h"

// A list of handlers for one advertisement event. Handlers may add or remove handlers
// (and destroy the advertisement) while it runs; changes apply from the next call. A
// handler added with an owner is not called once that component is being destroyed.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler, const Component* owner = nullptr) {
    return static_cast<int>(signal_.Connect(std::move(handler), owner));
  }
  void Remove(int id) {
    if (id > 0) signal_.Disconnect(static_cast<typename Signal<Args...>::Connection>(id));
  }
  void Clear() { signal_.DisconnectAll(); }
  std::size_t Count() const { return signal_.Count(); }
  void Invoke(Args... args) const { signal_.Invoke(std::forward<Args>(args)...); }

 private:
  mutable Signal<Args...> signal_{SignalChanges::FromNextRaise};
};
