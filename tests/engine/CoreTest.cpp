/*
 * Checks the random sources, the frame clocks and the console capture. The generator is static and
 * every draw moves it, so the random tests seed it again before each sequence they compare. The
 * clock tests step a HeadlessGame and then read the static Time values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/FrameRunner.h"
#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(RandomTest, BoundsFollowTheConventions) {
  Random::Seed(99);
  std::set<int> seen;
  // With 2000 draws over three values, the set is expected to hold 0, 1 and 2. Integers exclude
  // the upper bound, while floats may reach it.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
    const float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    const float u = Random::Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(7);
  const auto a = Random::Next();
  Random::Seed(7);
  EXPECT_EQ(Random::Next(), a) << "the same seed replays the same sequence";
}

TEST(RandomTest, AStreamReplaysWithItsSeedWhateverTheSharedSequenceDoes) {
  // Takes six values from the stream, with the given number of shared draws before each one.
  auto draws = [](RandomStream& stream, int sharedBetween) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < 6; ++i) {
      for (int k = 0; k < sharedBetween; ++k) Random::Next();
      out.push_back(stream.Next());
    }
    return out;
  };
  RandomStream perks(1);
  RandomStream other(2);
  Random::Seed(7);
  const auto first = draws(perks, 0);
  const std::uint64_t sharedAfter = Random::Next();
  // Seeding the shared generator is enough to restart the stream as well; the stream object itself
  // is never reset.
  Random::Seed(7);
  EXPECT_EQ(draws(perks, 3), first) << "the shared draws between do not move the stream";
  Random::Seed(7);
  draws(perks, 0);
  EXPECT_EQ(Random::Next(), sharedAfter) << "the stream's draws do not move the shared sequence";
  Random::Seed(7);
  EXPECT_NE(draws(other, 0), first) << "another stream number, another sequence";
  Random::Seed(8);
  EXPECT_NE(draws(perks, 0), first) << "another seed, another sequence";
  Random::Seed(7);
  for (int i = 0; i < 200; ++i) {
    const int v = perks.Range(2, 5);
    EXPECT_TRUE(v >= 2 && v < 5) << v;
    const float u = perks.Value();
    EXPECT_TRUE(u >= 0.0f && u <= 1.0f) << u;
  }
}

TEST(TimeTest, ClocksAndFrameRunner) {
  HeadlessGame game;
  int calls = 0;
  // Returning true ends the registration, so the count stays at 3 although 30 frames run.
  FrameRunner::Register("count", [&] { return ++calls == 3; });
  // At half scale, 30 frames of 1/30 s make 1 s of real time but 0.5 s of game time, and deltaTime
  // is 1/60.
  Time::timeScale = 0.5f;
  game.StepFrames(30);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(FrameRunner::IsRunning("count"));
  EXPECT_EQ(Time::frameCount, 30);
  EXPECT_NEAR(Time::realtimeSinceStartup, 1.0f, 1e-4f);
  EXPECT_NEAR(Time::time, 0.5f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime, 1.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f / 30.0f, 1e-6f);
  // Fixed time moves in whole steps of 0.02 s, so it may be up to one step away from the scaled
  // clock.
  EXPECT_NEAR(Time::fixedTime, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST(TimeTest, BrokenFrameTimesAndTimeScalesStandStillInsteadOfPoisoningTheClocks) {
  HeadlessGame game;
  game.StepFrames(3);
  const double before = Time::timeAsDouble;
  const double inf = std::numeric_limits<double>::infinity();
  for (double seconds : {std::nan(""), inf, -inf, -1.0}) {
    game.frameSeconds = seconds;
    game.StepFrames(1);
  }
  // A sound frame time is restored first, so that the scale is the only broken value in the next
  // loop.
  game.frameSeconds = 1.0 / 30.0;
  for (float scale : {std::nanf(""), std::numeric_limits<float>::infinity(), -2.0f}) {
    Time::timeScale = scale;
    game.StepFrames(1);
  }
  // Compared exactly: none of the seven broken frames may move the scaled clock at all.
  EXPECT_EQ(Time::timeAsDouble, before);
  EXPECT_TRUE(std::isfinite(Time::realtimeAsDouble));
  Time::timeScale = 1.0f;
  game.StepFrames(3);
  // Three frames of 1/30 s add 0.1 s.
  EXPECT_NEAR(Time::timeAsDouble, before + 0.1, 1e-9) << "time goes on once the values are sound";
}

TEST(ConsoleTest, CaptureCollectsLinesWithLevels) {
  ConsoleCapture capture;
  Console::Error("broken");
  Console::Info("hello");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken"));
  // The same text under another level must not match.
  EXPECT_FALSE(capture.Contains(LogLevel::Warning, "broken"));
  EXPECT_EQ(capture.Count(LogLevel::Info), 1);
}
}  // namespace
