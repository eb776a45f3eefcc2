#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/scene/Signal.h"

// A list of listeners of an interface event (a click, a value change). Listeners may be
// added or removed while the event is being invoked: a removed one is not called any
// more, an added one is called from the next invocation on. A listener may destroy the
// widget that owns the event; should its memory go during the call, the invocation stops.
// A listener added with an owner is not called once that component is being destroyed.
template <class... Args>
class UiEvent {
 public:
  using ListenerId = std::uint64_t;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  ListenerId AddListener(std::function<void(Args...)> listener, const Component* owner = nullptr) {
    return signal_.Connect(std::move(listener), owner);
  }
  // Removes the one listener added under the id; unknown ids are ignored.
  void RemoveListener(ListenerId id) { signal_.Disconnect(id); }
  void RemoveAllListeners() { signal_.DisconnectAll(); }
  int ListenerCount() const { return static_cast<int>(signal_.Count()); }

  void Invoke(Args... args) { signal_.Invoke(std::forward<Args>(args)...); }

 private:
  Signal<Args...> signal_{SignalChanges::RemovalsAtOnce};
};
