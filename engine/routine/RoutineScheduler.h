#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

// Who a routine belongs to, as the owner describes itself: a key that StopAllOf finds its
// routines by (never dereferenced here) and the owner's own check, asked before every resume,
// that it may still run them. The scene's components make these (Component::StartRoutine):
// the handles of the component and its object and the object's activation epoch at the start.
struct RoutineOwner {
  const void* key = nullptr;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  std::uint32_t objectSlot = 0;
  std::uint32_t objectGeneration = 0;
  std::uint64_t activationEpoch = 0;
  bool (*stillRuns)(const RoutineOwner&) = nullptr;
};

// One started routine: its owner, the innermost frame that is suspended and what it waits for.
class RoutineRecord {
 public:
  std::uint64_t id = 0;
  RoutineOwner owner;
  Routine root;
  coro::coroutine_handle<> leaf;  // resumed when the wait is over
  coro::coroutine_handle<> next;  // a frame handed over (child started, child finished) in this step
  WaitKind wait = WaitKind::None;
  double deadline = 0.0;  // seconds on the game or real clock
  std::function<bool()> predicate;
  std::int64_t suspendedFrame = -1;
  bool stopRequested = false;
  bool running = false;  // a step of it is on the stack: its frames cannot be destroyed now
};

// Advances every running routine once per frame (step 5 of the frame).
class RoutineScheduler {
 public:
  // Starts the routine at once; it runs until its first wait before this returns. The owner
  // has checked that it may run routines now; one without a check gets none.
  static RoutineHandle Start(const RoutineOwner& owner, Routine routine);
  static void Stop(RoutineHandle handle);
  // Stops the routines started with this owner key.
  static void StopAllOf(const void* ownerKey);
  static bool IsRunning(RoutineHandle handle);
  static void ResumeReady();
  static std::size_t Count();
  // Destroys every routine (those running a step right now end when they next suspend).
  static void Clear();
  // Destroys the frames of routines that ended, were stopped or lost their owner; called at
  // the end of the frame before destroyed objects are freed, so no frame outlives its owner.
  static void ReleaseEnded();

  // Awaitables report their wait to the record being run.
  static RoutineRecord* Current();
  static void Suspend(coro::coroutine_handle<> h, WaitKind kind, double deadline,
                      const std::function<bool()>* predicate);

 private:
  static bool OwnerStillRuns(const RoutineRecord& r);
  static bool Ended(const RoutineRecord& r);
  static bool WaitIsOver(RoutineRecord& r);
  static void RunStep(RoutineRecord& r, coro::coroutine_handle<> h);
};
