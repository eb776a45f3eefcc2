#pragma once

#include <cstdint>

// A sequence of its own derived from the shared seed (Random) and a stream number. Draws
// from it never move the shared sequence, and the shared sequence's draws never move it, so
// a seed replays both however they interleave. It starts over whenever Random is seeded or
// reset; two streams with different numbers are unrelated.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t stream) : stream_(stream) {}

  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A uniform value in [0, 1].
  float Value();
  // Raw 64 random bits.
  std::uint64_t Next();

 private:
  void StartOverIfReseeded();

  std::uint64_t stream_;
  std::uint64_t epoch_ = ~0ull;  // Random::Epoch() the state was derived at
  std::uint64_t state_[4] = {};
};
