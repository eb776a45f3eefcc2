#include "engine/core/RandomStream.h"

#include "engine/core/Random.h"

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStream::StartOverIfReseeded() {
  if (epoch_ == Random::Epoch()) return;
  epoch_ = Random::Epoch();
  // The stream number goes through one mixing round of its own before it meets the seed, so
  // neighbouring seeds and neighbouring streams do not share states.
  std::uint64_t mixer = stream_;
  std::uint64_t x = Random::CurrentSeed() ^ SplitMix(mixer);
  for (auto& s : state_) s = SplitMix(x);
}

std::uint64_t RandomStream::Next() {
  StartOverIfReseeded();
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

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t pick = ((Next() >> 32) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick));
}

float RandomStream::Value() { return static_cast<float>(Next() >> 40) / 16777215.0f; }
