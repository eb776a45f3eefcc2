#include "engine/core/FrameRunner.h"

#include <algorithm>

void FrameRunner::Register(const std::string& name, std::function<bool()> function) {
  for (auto& entry : entries_) {
    if (entry.name == name) {
      entry.function = std::move(function);
      entry.version = ++nextVersion_;
      return;
    }
  }
  entries_.push_back({name, std::move(function), ++nextVersion_});
}

void FrameRunner::Remove(const std::string& name) {
  for (auto& entry : entries_) {
    if (entry.name == name) entry.function = nullptr;
  }
}

bool FrameRunner::IsRunning(const std::string& name) {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name && e.function; });
}

void FrameRunner::RunAll() {
  // Functions may register or remove others while running: walk by index over a
  // count taken now, so new ones start next frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (!entries_[i].function) continue;
    const std::uint64_t version = entries_[i].version;
    auto function = entries_[i].function;  // a copy: the function may replace itself
    if (function() && entries_[i].version == version) entries_[i].function = nullptr;
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.function; }),
                 entries_.end());
}

void FrameRunner::Clear() { entries_.clear(); }
