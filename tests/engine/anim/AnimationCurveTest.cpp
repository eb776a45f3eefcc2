#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"

namespace {

TEST(AnimationCurveTest, EvaluatesAtKeysBetweenThemAndHoldsTheEnds) {
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
  AnimationCurve single;
  single.AddKey(2.0f, 7.0f);
  EXPECT_EQ(single.Evaluate(-5.0f), 7.0f);
  EXPECT_EQ(single.Evaluate(9.0f), 7.0f);

  AnimationCurve line = AnimationCurve::Linear(0.0f, 10.0f, 2.0f, 30.0f);
  AnimationCurve smooth;
  smooth.AddKey(0.0f, 0.0f);
  smooth.AddKey(1.0f, 10.0f);
  smooth.AddKey(2.0f, 0.0f);
  struct Case {
    const AnimationCurve* curve;
    float time;
    float expected;
  };
  const Case cases[] = {
      {&line, 0.0f, 10.0f},
      {&line, 0.5f, 15.0f},
      {&line, 2.0f, 30.0f},
      {&line, -1.0f, 10.0f},
      {&line, 5.0f, 30.0f},
      {&line, NAN, 10.0f},
      {&smooth, 1.0f, 10.0f},  // a peak key keeps its value: no
                               // overshoot around it
      {&smooth, 0.5f, 5.0f},   // flat at both ends of the segment: symmetric ease
      {&smooth, 2.5f, 0.0f},
      {&smooth, -0.5f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-4f) << "t=" << c.time;
  for (float t = 0.05f; t < 2.0f; t += 0.05f) EXPECT_LE(smooth.Evaluate(t), 10.0f + 1e-4f);
}

TEST(AnimationCurveTest, AutoTangentsFollowTheNeighboursOfARisingKey) {
  AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(2.0f, 8.0f);
  EXPECT_EQ(curve.AddKey(1.0f, 2.0f), 1);
  EXPECT_NEAR(curve[1].outTangent, 4.0f, 1e-5f);  // (8 - 0) / (2 - 0)
  EXPECT_EQ(curve[0].outTangent, 0.0f);           // ends are flat
  EXPECT_EQ(curve[2].inTangent, 0.0f);
  // Smooth and monotonic through the rising key.
  float previous = curve.Evaluate(0.0f);
  for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
    EXPECT_GE(curve.Evaluate(t), previous - 1e-5f);
    previous = curve.Evaluate(t);
  }
  EXPECT_NEAR(curve.Evaluate(1.0f), 2.0f, 1e-5f);

  AnimationCurve step;
  Keyframe a(0.0f, 1.0f);
  a.mode = TangentMode::Constant;
  step.AddKey(a);
  step.AddKey(1.0f, 5.0f);
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 0);
  EXPECT_EQ(curve.AddKey(3.0f, 3.0f), 1);
  EXPECT_EQ(curve.AddKey(0.5f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(2.0f, 2.0f), 2);
  EXPECT_EQ(curve.AddKey(3.0f, 99.0f), -1);
  EXPECT_EQ(curve.AddKey(NAN, 1.0f), -1);
  ASSERT_EQ(curve.length(), 4);
  EXPECT_EQ(curve[3].value, 3.0f);
  for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve[i - 1].time, curve[i].time);
}

TEST(AnimationCurveTest, MoveKeyReplacesTheKeyAndReSorts) {
  // A pick-up's flight: x runs from the player (t = 0) to the pick-up (t = 1); the first
  // key follows the player every frame.
  AnimationCurve ax;
  ax.AddKey(0.0f, -2.4f);
  ax.AddKey(1.0f, 1.0f);
  EXPECT_EQ(ax.MoveKey(0, Keyframe(0.0f, -2.0f)), 0);
  EXPECT_NEAR(ax.Evaluate(0.0f), -2.0f, 1e-6f);
  EXPECT_NEAR(ax.Evaluate(-0.3f), -2.0f, 1e-6f);  // past the end the player's x holds
  EXPECT_NEAR(ax.Evaluate(0.5f), -0.5f, 1e-5f);   // halfway, flat ends

  EXPECT_EQ(ax.MoveKey(0, Keyframe(2.0f, 5.0f)), 1);  // moved past the other key
  EXPECT_EQ(ax[0].time, 1.0f);
  EXPECT_EQ(ax[1].value, 5.0f);
  EXPECT_EQ(ax.MoveKey(1, Keyframe(1.0f, 0.0f)), 1);  // time taken by another key: refused
  EXPECT_EQ(ax[1].value, 5.0f);
  EXPECT_EQ(ax.MoveKey(7, Keyframe(0.0f, 0.0f)), -1);
  ax.ClearKeys();
  EXPECT_EQ(ax.length(), 0);
}

}  // namespace
