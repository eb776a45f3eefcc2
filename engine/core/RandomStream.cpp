#include "engine/core/RandomStream.h"

#include "engine/core/Random.h"
#include "engine/core/RandomBits.h"

using RandomBits::SplitMix;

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
  return RandomBits::Step(state_);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return RandomBits::Pick(Next(), minInclusive, maxExclusive);
}

float RandomStream::Value() { return RandomBits::Unit(Next()); }
