#include "engine/core/Random.h"

#include <chrono>
#include <random>

#include "engine/core/RandomBits.h"
#include "engine/core/ServiceState.h"

namespace {
struct RandomState {
  std::uint64_t state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
  std::uint64_t seed = 0;
  std::uint64_t draws = 0;
};
RandomState state;
// Grows for the whole process, so streams derived from the generator see every change.
std::uint64_t epoch = 0;
// A reset must move the epoch too: it goes through Random::Reset.
const ServiceReset reset("Random", &Random::Reset);
}  // namespace

using RandomBits::SplitMix;

void Random::Seed(std::uint64_t seed) {
  state.seed = seed;
  state.draws = 0;
  ++epoch;
  std::uint64_t x = seed;
  for (auto& s : state.state) s = SplitMix(x);
}

void Random::Reset() {
  state = {};
  ++epoch;
}

std::uint64_t Random::CurrentSeed() { return state.seed; }
std::uint64_t Random::DrawCount() { return state.draws; }
std::uint64_t Random::Epoch() { return epoch; }

std::uint64_t Random::MakeSeed() {
  std::random_device device;
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t x = ticks ^ (static_cast<std::uint64_t>(device()) << 32);
  return SplitMix(x) % 1000000000ull;  // short enough to type back in with --seed
}

std::uint64_t Random::Next() {
  ++state.draws;
  return RandomBits::Step(state.state);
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
