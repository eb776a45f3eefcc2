/*
 * Exercises FrameFunctions, which keeps per-frame functions under names: a registered function
 * runs once per stepped frame until it returns true or its name is removed. Counting records the
 * calls in a counter the test still holds, so the tests compare counters with the frames stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameRunner.h"
#include "game/foundation/FrameFunctions.h"
#include "tests/support/HeadlessGame.h"

namespace {
// A function that counts its calls into a shared counter and finishes after `frames`.
struct Counting {
  std::shared_ptr<int> calls;
  int frames;
  bool operator()() const { return ++*calls >= frames; }
};

TEST(FrameFunctionsTest, FunctionsUnderOneNameRunSideBySideToTheirOwnEnds) {
  HeadlessGame game;
  auto first = std::make_shared<int>(0);
  auto second = std::make_shared<int>(0);
  FrameFunctions::Register("SHAKE", Counting{first, 3});
  game.StepFrames(1);
  FrameFunctions::Register("SHAKE", Counting{second, 3});
  EXPECT_EQ(FrameFunctions::Running("SHAKE"), 2);
  // The first function has already run once, so these two frames bring it to 3 and end it. The
  // second was registered a frame later, stands at 2 and needs one more.
  game.StepFrames(2);
  EXPECT_EQ(*first, 3);
  EXPECT_EQ(*second, 2);
  EXPECT_EQ(FrameFunctions::Running("SHAKE"), 1);
  game.StepFrames(3);
  EXPECT_EQ(*first, 3) << "a finished function is dropped";
  EXPECT_EQ(*second, 3);
  EXPECT_FALSE(FrameFunctions::IsRunning("SHAKE"));
}

TEST(FrameFunctionsTest, RemoveEndsEveryFunctionOfTheNameOnly) {
  HeadlessGame game;
  auto a = std::make_shared<int>(0);
  auto b = std::make_shared<int>(0);
  auto other = std::make_shared<int>(0);
  FrameFunctions::Register("A", Counting{a, 100});
  FrameFunctions::Register("A", Counting{b, 100});
  FrameFunctions::Register("B", Counting{other, 100});
  game.StepFrames(1);
  FrameFunctions::Remove("A");
  game.StepFrames(2);
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(*b, 1);
  EXPECT_EQ(*other, 3);
  EXPECT_EQ(FrameFunctions::Running("A"), 0);
  EXPECT_EQ(FrameFunctions::Running("B"), 1);
}
}  // namespace
