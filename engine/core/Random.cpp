#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  draws_ = 0;
  ++epoch_;
  std::uint64_t x = seed;
  for (auto& s : state_) s = SplitMix(x);
}

void Random::Reset() {
  seed_ = 0;
  draws_ = 0;
  ++epoch_;
  for (std::size_t i = 0; i < 4; ++i) state_[i] = kFirstState[i];
}

std::uint64_t Random::MakeSeed() {
  std::random_device device;
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t x = ticks ^ (static_cast<std::uint64_t>(device()) << 32);
  return SplitMix(x) % 1000000000ull;  // short enough to type back in with --seed
}

std::uint64_t Random::Next() {
  ++draws_;
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift on 32 random bits: the span is below 2^32, so it fits.
  const std::uint64_t pick = ((Next() >> 32) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  return minInclusive + (maxInclusive - minInclusive) * t;
}
