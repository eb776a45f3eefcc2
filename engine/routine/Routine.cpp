#include "engine/routine/Routine.h"

#include <cmath>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

#if HOLDVANE_SYMMETRIC_TRANSFER
coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  auto& promise = h.promise();
  promise.finished = true;
  if (!promise.continuation || promise.failed) return coro::noop_coroutine();
  if (RoutineRecord* r = RoutineScheduler::Current()) {
    r->next = promise.continuation;  // the scheduler's loop resumes the parent
    return coro::noop_coroutine();
  }
  return promise.continuation;
}
#else
void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
  auto& promise = h.promise();
  promise.finished = true;
  if (!promise.continuation || promise.failed) return;
  if (RoutineRecord* r = RoutineScheduler::Current()) {
    r->next = promise.continuation;  // the scheduler's loop resumes the parent
    return;
  }
  // Outside the scheduler the parent resumes on this stack; it may destroy this frame, so
  // nothing of it is touched afterwards.
  coro::coroutine_handle<> parent = promise.continuation;
  parent.resume();
}
#endif

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends, with every routine awaiting it; the error is logged and the
  // game goes on.
  failed = true;
  if (RoutineRecord* r = RoutineScheduler::Current()) r->stopRequested = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Console::Error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Console::Error("Routine ended by an unknown exception");
  }
}

#if HOLDVANE_SYMMETRIC_TRANSFER
coro::coroutine_handle<> Routine::Awaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
  child.promise().continuation = parent;
  if (RoutineRecord* r = RoutineScheduler::Current()) {
    r->next = child;  // the scheduler's loop resumes the child
    return coro::noop_coroutine();
  }
  return child;
}
#else
void Routine::Awaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
  child.promise().continuation = parent;
  if (RoutineRecord* r = RoutineScheduler::Current()) {
    r->next = child;  // the scheduler's loop resumes the child
    return;
  }
  // Outside the scheduler the child runs on this stack (and resumes the parent when it ends).
  Handle started = child;
  started.resume();
}
#endif

namespace {
// A NaN wait (a broken computation) would never end: it lasts no time instead.
double SaneSeconds(double seconds) { return std::isnan(seconds) ? 0.0 : seconds; }
}  // namespace

void WaitSeconds::await_suspend(coro::coroutine_handle<> h) const noexcept {
  RoutineScheduler::Suspend(h, WaitKind::GameTime, Time::timeAsDouble + SaneSeconds(seconds), nullptr);
}

void WaitRealSeconds::await_suspend(coro::coroutine_handle<> h) const noexcept {
  RoutineScheduler::Suspend(h, WaitKind::RealTime, Time::realtimeAsDouble + SaneSeconds(seconds), nullptr);
}

void NextFrame::await_suspend(coro::coroutine_handle<> h) const noexcept {
  RoutineScheduler::Suspend(h, WaitKind::NextFrame, 0.0, nullptr);
}

void WaitUntil::await_suspend(coro::coroutine_handle<> h) const noexcept {
  RoutineScheduler::Suspend(h, WaitKind::Until, 0.0, &predicate);
}

void WaitWhile::await_suspend(coro::coroutine_handle<> h) const noexcept {
  RoutineScheduler::Suspend(h, WaitKind::While, 0.0, &predicate);
}
