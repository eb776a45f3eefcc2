#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "game/battle/CameraShake.h"
#include "game/foundation/FrameFunctions.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class CameraShakeTest : public BattleFixture {
 protected:
  void SetUp() override {
    Build();
    game.StepFrames(2);
    base = Camera::main()->transform()->position();
  }
  CameraRig* rig() const { return gm()->virtualCamera.Get(); }
  float Off() const { return Vector3::Distance(Camera::main()->transform()->position(), base); }
  int Jitters() const { return FrameFunctions::Running(CameraShake::kRunnerName); }

  Vector3 base;
};

TEST_F(CameraShakeTest, OneJitterTakesBackItsOffsetEveryFrame) {
  rig()->SetEnabled(false);
  CameraShake::StatickShakeCamera(1.0f, 0.1f);
  int frames = 0;
  while (Jitters() > 0 && frames < 10) {
    game.StepFrames(1);
    ++frames;
    // The offset never piles up: the camera is one unit (or, very rarely, nothing) off.
    const float off = Off();
    EXPECT_TRUE(std::abs(off - 1.0f) < 1e-4f || off < 1e-4f) << "frame " << frames << ": " << off;
  }
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 4);
  EXPECT_NEAR(Off(), 1.0f, 1e-4f) << "the last offset stays until the rig takes the camera back";
  rig()->SetEnabled(true);
  game.StepFrames(1);
  EXPECT_LT(Off(), 1e-6f);
}

// Two shots 0.05 s apart: the second jitter starts while the first runs, each undoes its own
// offset, and the rig takes the camera back 0.1 s after each call.
TEST_F(CameraShakeTest, TwoShotsAFiftiethApartBothJitterAndAreBothUndone) {
  const double first = Now();
  gm()->ShakeCamera(0.01f, 0.1f);
  EXPECT_FALSE(rig()->enabled());
  EXPECT_EQ(Jitters(), 1);
  StepUntil([&] { return Now() - first >= 0.05; }, 1.0);
  ASSERT_EQ(Jitters(), 1);
  const double second = Now();
  gm()->ShakeCamera(0.01f, 0.1f);
  EXPECT_EQ(Jitters(), 2) << "the second jitter runs beside the first, not in its place";
  const std::uint64_t draws = Random::DrawCount();
  game.StepFrames(1);
  EXPECT_EQ(Random::DrawCount() - draws, 4u) << "both jitters drew a direction this frame";
  float largest = 0.0f;
  bool reenabled = false;
  while (Jitters() > 0 || Now() - second < 0.1 + 1e-6) {
    ASSERT_LT(Now() - second, 1.0);
    largest = std::max(largest, Off());
    // At most one hundredth of a unit from each jitter while the rig is held; once the rig has
    // put the camera back, a jitter still running also takes back an offset the rig removed.
    EXPECT_LE(Off(), (rig()->enabled() ? 0.04f : 0.02f) + 1e-5f);
    if (rig()->enabled()) reenabled = true;
    EXPECT_TRUE(!rig()->enabled() || Now() - first >= 0.1 - 1e-6) << "held for the first call's 0.1 s";
    game.StepFrames(1);
  }
  EXPECT_GT(largest, 0.0f) << "the camera trembled";
  EXPECT_TRUE(reenabled || rig()->enabled());
  game.StepFrames(1);
  EXPECT_TRUE(rig()->enabled());
  EXPECT_LT(Off(), 1e-6f) << "the rig has the camera back in place";
}

TEST_F(CameraShakeTest, NoiseShakeRaisesTheRigsGainsForItsTime) {
  auto* noise = rig()->GetComponent<CameraNoise>();
  ASSERT_NE(noise, nullptr);
  struct Case {
    float time;
    int framesHeld;  // frames after the call that still shake
  };
  for (const Case c : {Case{0.0f, 0}, Case{0.2f, 5}}) {
    SCOPED_TRACE(c.time);
    gm()->ShakeCamera(2.0f, 3.0f, c.time);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 3.0f);
    game.StepFrames(c.framesHeld);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.0f);
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 0.0f);
  }
}

TEST_F(CameraShakeTest, ANoiseShakeOnARigWithoutNoiseGivesItOneAndSaysSo) {
  GameObject* bare = GameObject::Create("Bare rig");
  auto* bareRig = bare->AddComponent<CameraRig>();
  bareRig->SetEnabled(false);
  gm()->virtualCamera = bareRig;
  ConsoleCapture capture;
  gm()->ShakeCamera(1.0f, 1.0f, 0.1f);
  auto* noise = bare->GetComponent<CameraNoise>();
  ASSERT_NE(noise, nullptr);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  gm()->virtualCamera = nullptr;
  gm()->ShakeCamera(1.0f, 1.0f, 0.1f);  // no rig: nothing to shake
  gm()->ShakeCamera(0.01f, 0.1f);
  game.StepSeconds(0.3);
  EXPECT_EQ(Jitters(), 0);
}
}  // namespace
