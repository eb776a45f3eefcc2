#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/FramePacer.h"

namespace {

// Keeps Application::targetFrameRate as it was.
class FramePacerTest : public ::testing::Test {
 protected:
  void TearDown() override { Application::targetFrameRate = -1; }
};

// Frames the pacer runs over `seconds` of a display refreshing at `hz`, from time `start`;
// `gameSeconds` adds up the frame times it hands out.
int FramesOver(FramePacer& pacer, double start, double seconds, double hz, double* gameSeconds = nullptr) {
  int frames = 0;
  const int refreshes = static_cast<int>(seconds * hz + 0.5);
  for (int i = 0; i < refreshes; ++i) {
    if (!pacer.Refresh(start + i / hz)) continue;
    ++frames;
    if (gameSeconds != nullptr) *gameSeconds += pacer.FrameSeconds();
  }
  return frames;
}

TEST_F(FramePacerTest, HoldsTheCapOnEveryDisplay) {
  struct Case {
    double hz;
    int cap;  // -1: unset
    int framesPerSecond;
  };
  const Case cases[] = {
      {60, 30, 30},  {120, 30, 30}, {144, 30, 30}, {90, 30, 30}, {60, -1, 60},
      {120, -1, 60}, {90, 60, 60},  {50, 60, 50},  {75, 30, 30},
  };
  for (const Case& c : cases) {
    Application::targetFrameRate = c.cap;
    FramePacer pacer(0.0);
    double game = 0.0;
    const int frames = FramesOver(pacer, 0.0, 10.0, c.hz, &game);
    EXPECT_NEAR(frames / 10.0, c.framesPerSecond, 0.5) << c.hz << " Hz, cap " << c.cap;
    // Game time follows the clock: no frame time is lost or counted twice.
    EXPECT_NEAR(game, 10.0, 0.1) << c.hz << " Hz, cap " << c.cap;
  }
}

TEST_F(FramePacerTest, ACapSetWhileRunningTakesEffectAtOnce) {
  // The loading scene lowers the cap after the loop has started; later it may rise again.
  FramePacer pacer(0.0);
  EXPECT_NEAR(FramesOver(pacer, 0.0, 2.0, 120.0), 120, 1);
  Application::targetFrameRate = 30;
  EXPECT_NEAR(FramesOver(pacer, 2.0, 2.0, 120.0), 60, 1);
  Application::targetFrameRate = 60;
  EXPECT_NEAR(FramesOver(pacer, 4.0, 2.0, 120.0), 120, 2);
}

TEST_F(FramePacerTest, AStallIsNeitherGameTimeNorABurstOfFrames) {
  // A page hidden for a minute: the first frame back covers at most a quarter second, and the
  // frames after it keep the cap instead of catching up.
  Application::targetFrameRate = 30;
  FramePacer pacer(0.0);
  FramesOver(pacer, 0.0, 1.0, 60.0);
  ASSERT_TRUE(pacer.Refresh(61.0));
  EXPECT_DOUBLE_EQ(pacer.FrameSeconds(), FramePacer::kMaxFrameSeconds);
  double game = 0.0;
  EXPECT_NEAR(FramesOver(pacer, 61.0 + 1.0 / 60.0, 1.0, 60.0, &game), 30, 1);
  EXPECT_NEAR(game, 1.0, 0.05);
}

}  // namespace
