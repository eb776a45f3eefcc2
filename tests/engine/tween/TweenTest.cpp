/*
 * Checks the easing curves on their own, then runs tweens in a headless game and reads the
 * transforms after a counted number of frames. A Tweens call starts a tween and returns a handle
 * that sets its ease, loops, delay and callback; StepFrames then moves it forward. With the
 * fixture's frame length a 0.2 second tween takes four frames, so the expected values can be
 * worked out by hand. Many tests set Linear to get plain fractions, because the default curve is
 * not linear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  }
  // Walks the enum by number, which covers it only while its values run from 0 without gaps and
  // OutBounce is the last. A curve added after that needs a new bound here.
  for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << e;
  }
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each step is a fixed 0.05 seconds. The frame counts in these tests depend on it, so changing
    // it means working them out again.
    game.frameSeconds = 0.05;
    game.LoadScene("Tweens", [this] { target = GameObject::Create("Target"); });
  }
  HeadlessGame game;
  GameObject* target = nullptr;
};

TEST_F(TweenTest, ScaleFollowsItsEaseAndCompletesOnce) {
  int completed = 0;
  Tweens::Scale(target->transform(), 2.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  game.StepFrames(1);
  // One frame of four: 1 + (2 - 1) * 0.25 = 1.25. Two more frames give 1.75.
  EXPECT_NEAR(target->transform()->localScale().x, 1.25f, 1e-4f);
  game.StepFrames(2);
  EXPECT_NEAR(target->transform()->localScale().y, 1.75f, 1e-4f);
  EXPECT_EQ(completed, 0);
  game.StepFrames(1);
  EXPECT_NEAR(target->transform()->localScale().z, 2.0f, 1e-6f);
  EXPECT_EQ(completed, 1);
  game.StepFrames(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TweenSystem::ActiveCount(), 0);

  // The default ease is out-quad: halfway through time, three quarters of the way.
  Tweens::MoveY(target->transform(), 10.0f, 0.2f);
  game.StepFrames(2);
  // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, and 0.75 of 10 is 7.5.
  EXPECT_NEAR(target->transform()->position().y, 7.5f, 1e-4f);
  EXPECT_NEAR(target->transform()->position().x, 0.0f, 1e-6f) << "one axis only";
}

TEST_F(TweenTest, GameTimeStopsWhenPausedRealTimeGoesOn) {
  Time::timeScale = 0.0f;
  Tweens::LocalMoveX(target->transform(), 1.0f, 0.1f).SetEase(Ease::Linear);
  auto* other = GameObject::Create("Other");
  // SetUpdate(true) puts this tween on real time, so one 0.05 second frame takes it halfway while
  // the first stays at 0.
  Tweens::LocalMoveX(other->transform(), 1.0f, 0.1f).SetEase(Ease::Linear).SetUpdate(true);
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(target->transform()->localPosition().x, 0.0f);
  EXPECT_NEAR(other->transform()->localPosition().x, 0.5f, 1e-4f);
  // The time scale is static and outlives the objects of this test, so it is put back to normal.
  Time::timeScale = 1.0f;
}

TEST_F(TweenTest, DestroyedTargetEndsQuietlyAndKillStops) {
  bool called = false;
  Tweens::Scale(target->transform(), 3.0f, 1.0f).OnComplete([&] { called = true; });
  game.StepFrames(2);
  DestroyImmediate(target);
  // 30 frames are 1.5 seconds, longer than the whole tween, so a callback that was still waiting
  // would have run by now.
  game.StepFrames(30);
  EXPECT_FALSE(called);
  EXPECT_EQ(TweenSystem::ActiveCount(), 0);

  auto* a = GameObject::Create("A");
  bool aDone = false;
  Tween t = Tweens::LocalMoveY(a->transform(), 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { aDone = true; });
  game.StepFrames(5);
  t.Kill();
  const float stopped = a->transform()->localPosition().y;
  game.StepFrames(10);
  EXPECT_FLOAT_EQ(a->transform()->localPosition().y, stopped);
  EXPECT_FALSE(aDone);
  EXPECT_FALSE(t.IsActive());
  t.SetEase(Ease::InQuad).Kill(true);  // a dead handle is harmless

  Tweens::Scale(a->transform(), 5.0f, 1.0f).OnComplete([&] { aDone = true; });
  // Kill by object returns how many tweens it ended. The earlier move on this object is already
  // dead and is not counted.
  EXPECT_EQ(Tweens::Kill(a, true), 1);
  EXPECT_TRUE(aDone) << "killing with complete runs the callback";
  // No frame has passed since the tween began, so the end value comes from completing it.
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 5.0f);
}

TEST_F(TweenTest, RotationModes) {
  // Beyond 360: -360 spins a full turn every time, even when the last spin ended at -360.
  for (int spin = 0; spin < 2; ++spin) {
    Tweens::Rotate(target->transform(), -360.0f, 0.2f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    game.StepFrames(2);
    EXPECT_NEAR(target->transform()->rotation(), -180.0f, 1e-3f) << spin;
    game.StepFrames(2);
    EXPECT_NEAR(target->transform()->rotation(), -360.0f, 1e-3f) << spin;
  }
  // Fast takes the short way: 350 -> 10 turns +20, not -340.
  target->transform()->SetRotation(350.0f);
  Tweens::Rotate(target->transform(), 10.0f, 0.2f).SetEase(Ease::Linear);
  game.StepFrames(2);
  // Halfway from 350 to 370, the short way to 10. The long way down would read 180 here.
  EXPECT_NEAR(target->transform()->rotation(), 360.0f, 1e-3f);
}

TEST_F(TweenTest, ChainedTweensFromCallbacksAndLoops) {
  // The damage-number pattern: rise, then fade and shrink.
  bool finished = false;
  // The second tween is started from inside the first one's callback, while the tween system is
  // still at work, so starting tweens there has to be allowed.
  Tweens::MoveY(target->transform(), 2.0f, 0.1f).SetEase(Ease::InSine).OnComplete([&] {
    Tweens::Scale(target->transform(), 0.0f, 0.1f).OnComplete([&] { finished = true; });
  });
  game.StepFrames(2);
  EXPECT_NEAR(target->transform()->position().y, 2.0f, 1e-5f);
  EXPECT_FALSE(finished);
  // The second tween lasts two frames; the third leaves room for it to start counting one frame
  // late.
  game.StepFrames(3);
  EXPECT_TRUE(finished);

  auto* b = GameObject::Create("B");
  // A loop count of -1 repeats without end, so this tween is still the one active after its way
  // out and back.
  Tweens::LocalMoveX(b->transform(), 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  game.StepFrames(2);
  EXPECT_NEAR(b->transform()->localPosition().x, 1.0f, 1e-4f);
  game.StepFrames(1);
  EXPECT_NEAR(b->transform()->localPosition().x, 0.5f, 1e-4f) << "on its way back";
  game.StepFrames(1);
  EXPECT_NEAR(b->transform()->localPosition().x, 0.0f, 1e-4f);
  EXPECT_EQ(TweenSystem::ActiveCount(), 1);

  // A delay holds the start value until it is over.
  auto* c = GameObject::Create("C");
  Tweens::LocalMoveX(c->transform(), 1.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f);
  game.StepFrames(2);
  EXPECT_NEAR(c->transform()->localPosition().x, 0.0f, 1e-4f);
  // The two frames before this used up the delay, so the first moving frame covers 0.05 of 0.1
  // seconds: halfway.
  game.StepFrames(1);
  EXPECT_NEAR(c->transform()->localPosition().x, 0.5f, 1e-4f);
}
}  // namespace
