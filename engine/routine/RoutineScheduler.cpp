#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace {
constexpr double kWaitTolerance = 1e-6;  // seconds: a wait this close to its end is over
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid() || routine.Done()) return {};
  if (owner == nullptr || owner->gameObject() == nullptr) {
    Console::Error("StartRoutine needs a live component");
    return {};
  }
  GameObject* object = owner->gameObject();
  if (!object->activeInHierarchy()) {
    Console::Warning("Routine couldn't be started because the game object '" + object->name() + "' is inactive!");
    return {};
  }
  auto record = std::make_unique<RoutineRecord>();
  record->id = nextId_++;
  record->owner = owner;
  record->ownerObject = object;
  record->activationEpoch = object->ActivationEpoch();
  record->root = std::move(routine);
  record->root.GetHandle().promise().record = record.get();
  RoutineRecord* raw = record.get();
  const RoutineHandle handle{raw->id};
  records_.push_back(std::move(record));
  RunStep(*raw, raw->root.GetHandle());
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& r : records_) {
    if (r && r->id == handle.id) r->stopRequested = true;
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& r : records_) {
    if (r && r->owner.Get() == owner) r->stopRequested = true;
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
  if (!handle) return false;
  for (auto& r : records_) {
    if (r && r->id == handle.id) return !r->stopRequested && !r->root.Done() && OwnerStillRuns(*r);
  }
  return false;
}

std::size_t RoutineScheduler::Count() {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const auto& r) {
    return r && !r->stopRequested && !r->root.Done();
  }));
}

void RoutineScheduler::Clear() {
  // Frames are destroyed outside any resume; a record being run cannot be cleared.
  records_.clear();
  current_ = nullptr;
}

void RoutineScheduler::Suspend(coro::coroutine_handle<> h, WaitKind kind, double deadline,
                               const std::function<bool()>* predicate) {
  RoutineRecord* r = current_;
  if (r == nullptr) return;  // awaited outside a started routine: the frame just stays suspended
  r->leaf = h;
  r->wait = kind;
  r->deadline = deadline;
  r->predicate = predicate != nullptr ? *predicate : std::function<bool()>{};
  r->suspendedFrame = Time::frameCount;
}

bool RoutineScheduler::OwnerStillRuns(const RoutineRecord& r) {
  Component* owner = r.owner.Get();
  if (owner == nullptr) return false;
  GameObject* object = r.ownerObject.Get();
  return object != nullptr && object->activeInHierarchy() && object->ActivationEpoch() == r.activationEpoch;
}

void RoutineScheduler::RunStep(RoutineRecord& r, coro::coroutine_handle<> h) {
  RoutineRecord* previous = current_;
  current_ = &r;
  r.wait = WaitKind::None;
  h.resume();
  current_ = previous;
}

void RoutineScheduler::ResumeReady() {
  // Routines started while this runs are appended and first looked at next frame.
  const std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord* r = records_[i].get();
    if (r == nullptr || r->stopRequested || r->root.Done()) continue;
    if (!OwnerStillRuns(*r)) {
      r->stopRequested = true;
      continue;
    }
    if (r->suspendedFrame == Time::frameCount) continue;  // never resume in the frame it suspended
    bool ready = false;
    switch (r->wait) {
      case WaitKind::GameTime: ready = Time::timeAsDouble >= r->deadline - kWaitTolerance; break;
      case WaitKind::RealTime: ready = Time::realtimeAsDouble >= r->deadline - kWaitTolerance; break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Until: ready = !r->predicate || r->predicate(); break;
      case WaitKind::While: ready = !r->predicate || !r->predicate(); break;
      case WaitKind::None: ready = false; break;
    }
    if (ready && r->leaf) RunStep(*r, r->leaf);
  }
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [](const auto& r) {
                                  return r == nullptr || r->stopRequested || r->root.Done() || !OwnerStillRuns(*r);
                                }),
                 records_.end());
}
