#pragma once

#include <map>
#include <string>
#include <string_view>

// Keeps a message that may come every frame to one line per interval for each key. The
// caller gives the time, so the rule is the same for the real clock and for tests.
class LogRateLimit {
 public:
  explicit LogRateLimit(double intervalSeconds = 1.0) : interval_(intervalSeconds) {}

  // True when a line of the key may be written at nowSeconds; heldBack is then how many
  // lines of the key were refused since the last one written.
  bool Allow(std::string_view key, double nowSeconds, int& heldBack);
  void Clear() { keys_.clear(); }

 private:
  struct State {
    double last = 0.0;
    int heldBack = 0;
  };
  // More keys than this (keys made from data) start the list over rather than grow it.
  static constexpr std::size_t kMaxKeys = 1024;
  double interval_;
  std::map<std::string, State, std::less<>> keys_;
};
