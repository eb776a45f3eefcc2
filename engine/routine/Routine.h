#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/Coroutine.h"

class RoutineRecord;

// A timed behaviour written as a coroutine. It does nothing until it is started with
// Component::StartRoutine (or awaited by another routine); from then on the scheduler
// resumes it once per frame when its wait is over. Write routines as member functions
// or as free functions taking their arguments by value.
class Routine {
 public:
  struct promise_type {
    coro::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    RoutineRecord* record = nullptr;        // set while this routine belongs to a running record
    bool finished = false;
    bool failed = false;  // ended by an exception: the routines awaiting it end too

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro_transfer::Result await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.promise().finished; }
  Handle GetHandle() const { return handle_; }

  // Awaiting another routine runs it to completion inside this one. Under the scheduler the
  // hand-over between parent and child goes through the scheduler's loop, so a long chain of
  // children keeps the stack flat in every build.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.promise().finished; }
    coro_transfer::Result await_suspend(coro::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return {handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

// Identifies a started routine, for StopRoutine. Empty when default-constructed.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine is waiting for.
enum class WaitKind { None, GameTime, RealTime, NextFrame, Until, While };

// Waits this many seconds of game time (stands still while timeScale is 0). One object
// may be shared by any number of routines: the deadline is taken when a routine awaits it.
struct WaitSeconds {
  double seconds = 0.0;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  double seconds = 0.0;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame where the predicate holds (at once when it already does).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame where the predicate no longer holds.
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return !predicate(); }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};
