#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A list of listeners of an interface event (a click, a value change). Listeners may be
// added or removed while the event is being invoked: a removed one is not called any
// more, an added one is called from the next invocation on. A listener may destroy the
// widget that owns the event; should its memory go during the call, the invocation stops.
template <class... Args>
class UiEvent {
 public:
  using ListenerId = std::uint64_t;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;
  ~UiEvent() { *alive_ = false; }

  ListenerId AddListener(std::function<void(Args...)> listener) {
    const ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  // Removes the one listener added under the id; unknown ids are ignored.
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_) {
      if (l.id == id) l.id = 0;
    }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.id = 0;
    Compact();
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto& l : listeners_) n += l.id != 0 ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const std::shared_ptr<bool> alive = alive_;
    ++depth_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
      if (listeners_[i].id == 0) continue;
      auto fn = listeners_[i].fn;  // the listener may remove itself while running
      fn(args...);
      if (!*alive) return;  // the owner is gone
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
