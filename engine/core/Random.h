#pragma once

#include <cstdint>

// The one shared random generator (xoshiro256**), seeded once per run so a headless run
// with the same seed replays exactly. Its own arithmetic, so every standard library
// gives the same sequence.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Back to the state of a new process (never seeded).
  static void Reset();
  static std::uint64_t CurrentSeed();
  // A seed from the clock and the machine, for runs without --seed.
  static std::uint64_t MakeSeed();

  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive]; the bounds may come in either order.
  static float Range(float minInclusive, float maxInclusive);
  // A uniform value in [0, 1].
  static float Value();
  // Raw 64 random bits.
  static std::uint64_t Next();
  // How many values have been drawn since the last Seed (tests check that a rule did not draw).
  static std::uint64_t DrawCount();
  // Grows at every Seed and Reset: a stream derived from the seed starts over when it changes.
  static std::uint64_t Epoch();
};
