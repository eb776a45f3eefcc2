#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/core/Time.h"

namespace {
constexpr double kWaitTolerance = 1e-6;  // seconds: a wait this close to its end is over

struct RoutineState {
  std::vector<std::unique_ptr<RoutineRecord>> records;
  RoutineRecord* current = nullptr;  // the record whose step is running
};
ServiceState<RoutineState> state("RoutineScheduler");

// Handles stay unique for the whole process: one kept across a reset never stops a newer routine.
std::uint64_t nextId = 1;
}  // namespace

RoutineRecord* RoutineScheduler::Current() { return state->current; }

RoutineHandle RoutineScheduler::Start(const RoutineOwner& owner, Routine routine) {
  if (!routine.Valid() || routine.Done()) return {};
  if (owner.stillRuns == nullptr) {
    Console::Error("A routine was started without an owner to run it");
    return {};
  }
  auto record = std::make_unique<RoutineRecord>();
  record->id = nextId++;
  record->owner = owner;
  record->root = std::move(routine);
  record->root.GetHandle().promise().record = record.get();
  RoutineRecord* raw = record.get();
  const RoutineHandle handle{raw->id};
  state->records.push_back(std::move(record));
  RunStep(*raw, raw->root.GetHandle());
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& r : state->records) {
    if (r && r->id == handle.id) r->stopRequested = true;
  }
}

void RoutineScheduler::StopAllOf(const void* ownerKey) {
  // A key may be an address reused by a later owner; the routines of the earlier one have
  // ended already (their owner's check fails), so stopping them too changes nothing.
  for (auto& r : state->records) {
    if (r && r->owner.key == ownerKey) r->stopRequested = true;
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
  if (!handle) return false;
  for (auto& r : state->records) {
    if (r && r->id == handle.id) return !r->stopRequested && !r->root.Done() && OwnerStillRuns(*r);
  }
  return false;
}

std::size_t RoutineScheduler::Count() {
  return static_cast<std::size_t>(
      std::count_if(state->records.begin(), state->records.end(), [](const auto& r) { return r && !Ended(*r); }));
}

bool RoutineScheduler::Ended(const RoutineRecord& r) { return r.stopRequested || r.root.Done() || !OwnerStillRuns(r); }

void RoutineScheduler::Clear() {
  // Frames are destroyed after the list is consistent: their destructors may start or stop
  // routines. A record running a step stays (stopped) until it next suspends.
  while (true) {
    std::vector<std::unique_ptr<RoutineRecord>> doomed;
    std::vector<std::unique_ptr<RoutineRecord>> kept;
    for (auto& r : state->records) {
      if (r && r->running) {
        r->stopRequested = true;
        kept.push_back(std::move(r));
      } else if (r) {
        doomed.push_back(std::move(r));
      }
    }
    state->records = std::move(kept);
    if (doomed.empty()) break;
    doomed.clear();
  }
  if (state->records.empty()) state->current = nullptr;
}

void RoutineScheduler::ReleaseEnded() {
  while (true) {
    std::vector<std::unique_ptr<RoutineRecord>> doomed;
    for (auto& r : state->records) {
      if (r && !r->running && Ended(*r)) doomed.push_back(std::move(r));
    }
    state->records.erase(std::remove(state->records.begin(), state->records.end(), nullptr), state->records.end());
    if (doomed.empty()) break;
    doomed.clear();
  }
}

void RoutineScheduler::Suspend(coro::coroutine_handle<> h, WaitKind kind, double deadline,
                               const std::function<bool()>* predicate) {
  RoutineRecord* r = state->current;
  if (r == nullptr) return;  // awaited outside a started routine: the frame just stays suspended
  r->leaf = h;
  r->wait = kind;
  r->deadline = deadline;
  r->predicate = predicate != nullptr ? *predicate : std::function<bool()>{};
  r->suspendedFrame = Time::frameCount;
}

bool RoutineScheduler::OwnerStillRuns(const RoutineRecord& r) { return r.owner.stillRuns(r.owner); }

void RoutineScheduler::RunStep(RoutineRecord& r, coro::coroutine_handle<> h) {
  // Children are started and finished by handing the next frame back to this loop, never
  // by nested resumes, so the depth of the stack does not grow with the number of children.
  RoutineRecord* previous = state->current;
  state->current = &r;
  const bool wasRunning = r.running;
  r.running = true;
  for (coro::coroutine_handle<> frame = h; frame;) {
    r.wait = WaitKind::None;
    r.next = nullptr;
    frame.resume();
    frame = std::exchange(r.next, nullptr);
  }
  r.running = wasRunning;
  state->current = previous;
}

bool RoutineScheduler::WaitIsOver(RoutineRecord& r) {
  switch (r.wait) {
    case WaitKind::GameTime:
      // With a deadline of 2.0 the wait is over from 1.999999 on, so a tiny rounding error does
      // not cost another frame.
      return Time::timeAsDouble >= r.deadline - kWaitTolerance;
    case WaitKind::RealTime:
      return Time::realtimeAsDouble >= r.deadline - kWaitTolerance;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Until:
    case WaitKind::While:
      if (!r.predicate) return true;
      try {
        // Until ends on true and While on false, so one comparison serves both.
        return r.predicate() == (r.wait == WaitKind::Until);
      } catch (const std::exception& e) {
        Console::Error(std::string("Routine ended by an exception in its wait condition: ") + e.what());
      } catch (...) {
        Console::Error("Routine ended by an unknown exception in its wait condition");
      }
      // A condition that throws ends the routine; returning false keeps the caller from resuming
      // it.
      r.stopRequested = true;
      return false;
    case WaitKind::None:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeReady() {
  // Routines started while this runs are appended and first looked at next frame.
  const std::size_t count = state->records.size();
  for (std::size_t i = 0; i < count && i < state->records.size(); ++i) {
    RoutineRecord* r = state->records[i].get();
    if (r == nullptr || r->stopRequested || r->root.Done()) continue;
    if (!OwnerStillRuns(*r)) {
      r->stopRequested = true;
      continue;
    }
    if (r->suspendedFrame == Time::frameCount) continue;  // never resume in the frame it suspended
    if (WaitIsOver(*r) && r->leaf) RunStep(*r, r->leaf);
  }
  ReleaseEnded();
}
