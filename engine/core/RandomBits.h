#pragma once

#include <cstdint>

// The arithmetic shared by the shared generator (Random) and the streams beside it
// (RandomStream): seeding, one step of the generator, and turning its bits into a range or a
// unit value. Both must draw alike, so a stream replays as the shared sequence does.
namespace RandomBits {
inline std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// One step of xoshiro256**: the next 64 bits, and the state moved on.
inline std::uint64_t Step(std::uint64_t (&state)[4]) {
  const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 45);
  return result;
}

// An integer in [minInclusive, maxExclusive) from 64 random bits, for a range that is not empty
// (the callers answer an empty one without drawing). Lemire's multiply-shift on 32 of the bits:
// the span is below 2^32, so it fits.
inline int Pick(std::uint64_t bits, int minInclusive, int maxExclusive) {
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t pick = ((bits >> 32) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick));
}

// A value in [0, 1]: 24 bits over 2^24 - 1, so that both 0 and 1 can come out.
inline float Unit(std::uint64_t bits) { return static_cast<float>(bits >> 40) / 16777215.0f; }
}  // namespace RandomBits
