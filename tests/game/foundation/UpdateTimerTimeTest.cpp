#include <gtest/gtest.h>

#include <vector>

#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/UpdaeTimer.h"
#include "game/foundation/UpdateTimerTime.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Frames of one length; times are multiples of 1/32 s so every sum is exact in float.
struct Frames {
  int count;
  double seconds;
};

struct ClockCase {
  const char* name;
  bool battle;  // a battle manager is in the scene
  std::vector<Frames> frames;
  int timerFires;  // an UpdaeTimer(1) made at start-up and checked after every frame
  int fps;
  float withoutDrop;
};

constexpr double kFrame = 1.0 / 32.0;

// The process clock driven by the persistent object, frame by frame, as in the game.
TEST(ClockTest, DropClockIntervalTimerAndFrameRatePeriods) {
  const ClockCase cases[] = {
      {"menu: the drop clock stands still", false, {{48, kFrame}}, 1, 32, 0.0f},
      {"battle: the drop clock adds every frame's time", true, {{48, kFrame}}, 1, 32, 1.5f},
      // First checked at 3.03 s, two intervals late: it fires once and restarts from there.
      {"a late timer check does not catch up the missed intervals",
       true,
       {{1, kFrame}, {1, 3.0}, {15, kFrame}},
       1,
       2,
       3.5f},
      // Periods end at 17/32 and 33/32 s; after a 1.25 s frame they follow on from 33/32
      // (at 49/32 and 65/32) until the meter has caught up: 7 frames in the period to 66/32.
      // Restarted from the long frame's end instead, no period would end before 75/32.
      {"a period ends half a second after the previous one, not after the frame that ended it",
       false,
       {{18, kFrame}, {1, 1.25}, {8, kFrame}},
       1,
       14,
       0.0f},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game;
    const bool battle = c.battle;
    game.LoadScene("Clock", [battle] {
      GameObject::Create("Keep")->AddComponent<DontDestroy>();
      if (battle) GameObject::Create("GM")->AddComponent<HoldvaneGameManager>();
    });
    UpdaeTimer timer(1.0f);
    int fires = 0;
    for (const Frames& f : c.frames) {
      game.frameSeconds = f.seconds;
      for (int i = 0; i < f.count; ++i) {
        game.StepFrames(1);
        if (timer.ItsTime()) ++fires;
      }
    }
    EXPECT_EQ(fires, c.timerFires);
    EXPECT_EQ(UpdateTimerTime::CurrentFps, c.fps);
    EXPECT_FLOAT_EQ(UpdateTimerTime::TimeWithoutDropItem, c.withoutDrop);
  }
}
}  // namespace
