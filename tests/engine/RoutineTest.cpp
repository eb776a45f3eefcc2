/*
 * Runs coroutine routines on a component inside a headless game and checks when they resume, when
 * they stop and when their frames are freed. Host holds the routine bodies, which leave traces in
 * the shared log, in counters and in flags. The fixture clears the log and makes a new Host before
 * each test. A test starts a routine, which runs at once to its first wait, then steps frames and
 * compares the traces; RoutineScheduler::Count() tells whether a routine is still held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Shared by the tests and outlives every Host, so SetUp must clear it.
std::vector<std::string> log;
// Kept outside Host because the test reads it after the host is gone. It starts at 99, not empty,
// so that a later check for an empty handle passes only if the refused start has overwritten it.
RoutineHandle lateStart{99};

class Host : public Component {
 public:
  Routine Steps() {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitSeconds(0.5);
    log.push_back("waited");
    co_await Child();
    log.push_back("end");
  }
  Routine Child() {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
  }
  Routine Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine GameWait(double seconds) {
    co_await WaitSeconds(seconds);
    gameDone = true;
  }
  Routine RealWait(double seconds) {
    co_await WaitRealSeconds(seconds);
    realDone = true;
  }
  // The test must put the handle from StartRoutine into self before the next frame; the first wait
  // leaves time for that, since the body runs to it inside StartRoutine. Stopping does not cut the
  // step short: the body goes on to its next wait, so ticks ends at 1, not 0 or 2.
  Routine StopsItself() {
    co_await NextFrame{};
    StopRoutine(self);
    ++ticks;
    co_await NextFrame{};
    ++ticks;  // never reached
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  // Sets the flag when the routine's frame is destroyed, through the component's memory.
  struct Guard {
    Host* host;
    // Writes into the Host, so the routine's frame has to be destroyed while the component's
    // memory still exists.
    ~Guard() { host->guardsAlive -= 1; }
  };
  Routine Guarded() {
    Guard guard{this};
    guardsAlive += 1;
    // Has no end of its own, so the guard's destructor runs only when the routine is ended from
    // outside.
    for (;;) co_await NextFrame{};
  }
  Routine DestroysOwnerMidStep() {
    co_await NextFrame{};
    DestroyImmediate(gameObject());
    ++ticks;                              // the memory stays until the end of the frame
    lateStart = StartRoutine(Forever());  // refused: the object is gone
    co_await NextFrame{};
    ++ticks;  // never reached
  }
  Routine Immediate() {
    ++ticks;
    co_return;
  }
  // Immediate never suspends, so the whole loop runs inside the StartRoutine call. If each
  // finished child resumed its parent by a nested call, the native stack would grow with n.
  Routine ManyChildren(int n) {
    for (int i = 0; i < n; ++i) co_await Immediate();
    log.push_back("all children");
  }
  // Nested(n) leaves n + 1 routines suspended on one leaf; when the leaf ends, all its parents
  // finish in the same step.
  Routine Nested(int depth) {
    if (depth == 0) {
      co_await NextFrame{};
      log.push_back("leaf");
    } else {
      co_await Nested(depth - 1);
    }
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("broken");
  }
  Routine AwaitsThrower() {
    co_await Throws();
    log.push_back("after the thrower");  // never reached
  }
  Routine ThrowingCondition() {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
    log.push_back("after the condition");  // never reached
  }
  // Needs other set beforehand. The routine started here runs to its first wait before Stopper
  // itself ends.
  Routine Stopper() {
    StopRoutine(other);
    StartRoutine(Forever());
    co_return;
  }
  int ticks = 0;
  int guardsAlive = 0;
  RoutineHandle other;
  bool gameDone = false;
  bool realDone = false;
  bool flag = false;
  RoutineHandle self;
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.clear();
    game.LoadScene("S", [this] { host = GameObject::Create("host")->AddComponent<Host>(); });
  }
  HeadlessGame game;
  Host* host = nullptr;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrameWithChildren) {
  host->StartRoutine(host->Steps());
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  game.StepFrames(1);
  EXPECT_EQ(log.back(), "frame");
  game.StepFrames(14);  // 0.467 s of the half second
  EXPECT_EQ(log.back(), "frame");
  // The fifteenth frame completes the half second (15/30 s). The parent logs "waited" and enters
  // Child in that same step, so "child" is already the last entry.
  game.StepFrames(1);
  EXPECT_EQ(log.back(), "child");
  // The child's end resumes its parent without waiting for another frame, so "child done" and
  // "end" come together.
  game.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame", "waited", "child", "child done", "end"}));
  EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
  host->StartRoutine(host->GameWait(1.0));
  host->StartRoutine(host->RealWait(1.0));
  Time::timeScale = 0.0f;
  // Two real seconds pass while game time stands still, so the game wait still has its full second
  // to go when the scale returns to 1.
  game.StepSeconds(2.0);
  EXPECT_FALSE(host->gameDone);
  EXPECT_TRUE(host->realDone);
  Time::timeScale = 1.0f;
  game.StepSeconds(1.0);
  EXPECT_TRUE(host->gameDone);
}

TEST_F(RoutineTest, ExactWaitsResumeOnTheFrameTheyEnd) {
  // 30 frames of 1/30 s add up to 1 s only within rounding; the tolerance makes it exact.
  host->StartRoutine(host->GameWait(1.0));
  game.StepFrames(29);
  EXPECT_FALSE(host->gameDone);
  game.StepFrames(1);
  EXPECT_TRUE(host->gameDone);

  // The first half left gameDone true; without clearing both flags the checks below would prove
  // nothing.
  host->gameDone = host->realDone = false;
  host->StartRoutine(host->GameWait(std::nan("")));  // a broken duration: no wait, not forever
  host->StartRoutine(host->RealWait(std::nan("")));
  game.StepFrames(1);
  EXPECT_TRUE(host->gameDone);
  EXPECT_TRUE(host->realDone);
}

TEST_F(RoutineTest, EndsWithItsObjectAndWhenDeactivated) {
  RoutineHandle h = host->StartRoutine(host->Forever());
  game.StepFrames(3);
  // One tick at the start and one in each of three frames.
  EXPECT_EQ(host->ticks, 4);
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(RoutineScheduler::IsRunning(h));
  host->gameObject()->SetActive(true);
  game.StepFrames(3);
  EXPECT_EQ(host->ticks, 4) << "a deactivated routine does not come back";

  host->StartRoutine(host->Forever());
  DestroyImmediate(host->gameObject());
  game.StepFrames(2);
  EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StopFromInsideAndWaitUntil) {
  host->self = host->StartRoutine(host->StopsItself());
  game.StepFrames(3);
  EXPECT_EQ(host->ticks, 1);
  host->StartRoutine(host->Until());
  // The condition is asked again as frames pass; with flag still false the routine must stay
  // suspended and log nothing.
  game.StepFrames(2);
  EXPECT_TRUE(log.empty());
  host->flag = true;
  game.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  ConsoleCapture capture;
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(host->Forever()));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  // Calling Forever() only makes the routine. Ticks staying at 0 shows that a refused start never
  // runs the body, not even to its first wait.
  EXPECT_EQ(host->ticks, 0);
}
TEST_F(RoutineTest, FramesGoWithTheirOwnerBeforeItsMemoryIsFreed) {
  // Each part of this test ends the routines in another way. The first two also destroy the host,
  // so a new scene and a new host pointer are needed before going on.
  auto rebuild = [this] { game.LoadScene("S", [this] { host = GameObject::Create("host")->AddComponent<Host>(); }); };
  host->StartRoutine(host->Guarded());
  EXPECT_EQ(host->guardsAlive, 1);
  Destroy(host->gameObject());  // freed at the end of this frame: the guard must go first
  game.StepFrames(2);
  EXPECT_EQ(RoutineScheduler::Count(), 0u);

  rebuild();
  host->StartRoutine(host->Guarded());
  // Both routines belong to one host: the second destroys it in the middle of a step while the
  // first is suspended with a live guard, and both must be gone afterwards.
  host->StartRoutine(host->DestroysOwnerMidStep());
  game.StepFrames(3);
  EXPECT_FALSE(lateStart) << "no routine starts on a destroyed object";
  EXPECT_EQ(RoutineScheduler::Count(), 0u);

  rebuild();
  host->StartRoutine(host->Guarded());
  host->gameObject()->SetActive(false);
  game.StepFrames(1);
  EXPECT_EQ(host->guardsAlive, 0) << "deactivation ends the routine by the end of the frame";
  host->gameObject()->SetActive(true);
  host->StartRoutine(host->Guarded());
  Engine::Reset();  // with a routine suspended
  EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, LongChainsOfChildrenKeepTheStackFlat) {
  // Thousands of children that end at once, one after another, and a deep nest of them;
  // debug and sanitizer builds included.
  host->StartRoutine(host->ManyChildren(200000));
  EXPECT_EQ(host->ticks, 200000);
  EXPECT_EQ(log, (std::vector<std::string>{"all children"}));
  host->StartRoutine(host->Nested(20000));
  game.StepFrames(1);
  EXPECT_EQ(log.back(), "leaf");
  EXPECT_EQ(RoutineScheduler::Count(), 0u);
  // The leaf never gets its frame this time, so 20001 nested frames are destroyed while suspended;
  // freeing them must not recurse through the nest either.
  host->StartRoutine(host->Nested(20000));
  DestroyImmediate(host->gameObject());  // the whole nest goes at the end of the frame
  game.StepFrames(1);
  EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StoppingAnotherAndStartingAnotherFromInside) {
  host->other = host->StartRoutine(host->Forever());
  EXPECT_EQ(host->ticks, 1);
  host->StartRoutine(host->Stopper());  // stops the first, starts a new one, ends
  EXPECT_EQ(host->ticks, 2);
  game.StepFrames(2);
  // The stopped routine gave one tick and the new one gives 1 + 2 = 3. Had both gone on, two
  // frames would have brought ticks to 6.
  EXPECT_EQ(host->ticks, 4) << "only the new routine goes on";
  EXPECT_FALSE(RoutineScheduler::IsRunning(host->other));
  EXPECT_EQ(RoutineScheduler::Count(), 1u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndThoseAwaitingIt) {
  ConsoleCapture capture;
  host->StartRoutine(host->AwaitsThrower());
  host->StartRoutine(host->ThrowingCondition());
  game.StepFrames(3);
  // Neither line after the failing waits ran, and the exceptions reached the console as errors
  // instead of leaving StepFrames.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad condition"));
  EXPECT_EQ(RoutineScheduler::Count(), 0u);
}
}  // namespace
