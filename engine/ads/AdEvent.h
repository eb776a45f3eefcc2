#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A list of handlers for one advertisement event. Handlers may add or remove handlers
// (and destroy the advertisement) while it runs; changes apply from the next call.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
  }
  void Remove(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; }),
                    handlers_.end());
  }
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }
  void Invoke(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot) {
      if (handler) handler(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};
