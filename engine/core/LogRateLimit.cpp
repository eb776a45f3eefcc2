/*
 * Lets a key's first line through, then refuses and counts the rest until interval_ has passed
 * since the last line allowed, not the last try.
 */
#include "engine/core/LogRateLimit.h"

bool LogRateLimit::Allow(std::string_view key, double nowSeconds, int& heldBack) {
  heldBack = 0;
  auto it = keys_.find(key);
  if (it == keys_.end()) {
    if (keys_.size() >= kMaxKeys) keys_.clear();
    keys_.emplace(std::string(key), State{nowSeconds, 0});
    return true;
  }
  State& s = it->second;
  if (nowSeconds - s.last < interval_) {
    ++s.heldBack;
    return false;
  }
  heldBack = s.heldBack;
  s = State{nowSeconds, 0};
  return true;
}
