#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class LocStatus { None, Succeeded, Failed };

// The handle of a localisation request. Copies share one state. The service completes
// every request during the call that starts it, so a returned operation is already done;
// code written against the handle (test isDone, attach OnCompleted) works unchanged if a
// later service completes requests in a later frame.
template <class T>
class LocOperation {
 public:
  using Callback = std::function<void(const LocOperation<T>&)>;

  LocOperation() : state_(std::make_shared<State>()) {}

  bool isDone() const { return state_->done; }
  LocStatus status() const { return state_->status; }
  // The value; for a failed request the substitute the service chose (an empty text).
  const T& result() const { return state_->result; }
  // Why the request failed; empty when it succeeded.
  const std::string& error() const { return state_->error; }

  // Runs the callback once when the operation completes; during this call when it
  // already has.
  void OnCompleted(Callback callback) const {
    if (!callback) return;
    if (state_->done) {
      callback(*this);
      return;
    }
    state_->callbacks.push_back(std::move(callback));
  }

  // Service side: finish the operation and run the waiting callbacks in the order added.
  void Complete(LocStatus status, T result, std::string error = {}) const {
    if (state_->done) return;
    state_->done = true;
    state_->status = status;
    state_->result = std::move(result);
    state_->error = std::move(error);
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& callback : callbacks) callback(*this);
  }

  static LocOperation Succeeded(T result) {
    LocOperation op;
    op.Complete(LocStatus::Succeeded, std::move(result));
    return op;
  }
  static LocOperation Failed(T substitute, std::string error) {
    LocOperation op;
    op.Complete(LocStatus::Failed, std::move(substitute), std::move(error));
    return op;
  }

 private:
  struct State {
    bool done = false;
    LocStatus status = LocStatus::None;
    T result{};
    std::string error;
    std::vector<Callback> callbacks;
  };
  std::shared_ptr<State> state_;
};
