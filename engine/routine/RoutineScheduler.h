#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class Component;
class GameObject;

// One started routine: its owner, the innermost frame that is suspended and what it waits for.
class RoutineRecord {
 public:
  std::uint64_t id = 0;
  Ref<Component> owner;
  Ref<GameObject> ownerObject;
  std::uint64_t activationEpoch = 0;  // the owner object's epoch when started; a change means it was deactivated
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
  // Starts the routine at once; it runs until its first wait before this returns.
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(RoutineHandle handle);
  static void StopAllOf(const Component* owner);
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
