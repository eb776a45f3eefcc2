/*
 * Each draw of the shared generator goes through Next, which counts it, while Seed and Reset
 * replace the state and raise the epoch that derived streams compare.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

#include "engine/core/RandomBits.h"

using RandomBits::SplitMix;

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
  return RandomBits::Step(state_);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing: Range(5, 5) gives 5 and leaves the sequence and DrawCount()
  // unmoved.
  if (maxExclusive <= minInclusive) return minInclusive;
  return RandomBits::Pick(Next(), minInclusive, maxExclusive);
}

float Random::Value() { return RandomBits::Unit(Next()); }

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  // Reversed bounds work too: Range(2.0f, 1.0f) at t = 0.25 gives 2 - 0.25 = 1.75.
  return minInclusive + (maxInclusive - minInclusive) * t;
}
