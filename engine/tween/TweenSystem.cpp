/*
 * Keeps the state of running tweens and moves them forward once a frame. Start puts a record in
 * the pending list and returns a handle holding only its id; handle calls look the record up by
 * that id. Advance moves pending records to the active list, steps the live ones, then sweeps out
 * the dead. Ending a tween only marks its record, so callbacks can end tweens while the active
 * list is being walked.
 */
#include "engine/tween/TweenSystem.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

struct TweenSystem::Record {
  std::uint64_t id = 0;
  Ref<Object> link;
  // Tells a tween that never had a link from one whose linked object is gone; `link` is empty in
  // both cases.
  bool linked = false;
  std::uint64_t target = 0;
  std::function<void()> capture;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  double duration = 0.0;
  double delay = 0.0;
  // Time into the current loop, not since the start: Step takes one duration off after each
  // finished loop.
  double elapsed = 0.0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  int loopsDone = 0;
  bool started = false;
  bool dead = false;
};

namespace {
struct Store {
  // Records are held by pointer so that their addresses, which byId and Step use, stay put when
  // the vectors grow or are swept.
  std::vector<std::unique_ptr<TweenSystem::Record>> active;
  std::vector<std::unique_ptr<TweenSystem::Record>> pending;
  std::unordered_map<std::uint64_t, TweenSystem::Record*> byId;
  std::uint64_t nextId = 0;
  bool advancing = false;
};
Store& S() {
  static Store store;
  return store;
}
}  // namespace

// Tween handle.

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = TweenSystem::Find(id_)) r->ease = ease;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* r = TweenSystem::Find(id_)) r->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto* r = TweenSystem::Find(id_)) r->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Step counts this field down, so it holds the time still to wait; once the tween has started a
  // new delay is ignored.
  if (auto* r = TweenSystem::Find(id_); r != nullptr && !r->started) r->delay = seconds > 0.0f ? seconds : 0.0;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = TweenSystem::Find(id_)) {
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = type;
  }
  return *this;
}
void Tween::Kill(bool complete) {
  if (auto* r = TweenSystem::Find(id_)) TweenSystem::Finish(*r, complete);
}
bool Tween::IsActive() const { return TweenSystem::Find(id_) != nullptr; }

// System.

void TweenSystem::OnPostUpdate() { Advance(Time::deltaTime, Time::unscaledDeltaTime); }

TweenSystem::Record* TweenSystem::Find(std::uint64_t id) {
  if (id == 0) return nullptr;
  auto& byId = S().byId;
  auto it = byId.find(id);
  // A dead record stays in the map until the next sweep, but its handle already counts as
  // finished.
  if (it == byId.end() || it->second->dead) return nullptr;
  return it->second;
}

Tween TweenSystem::Start(const Object* link, std::uint64_t targetId, float duration, std::function<void()> capture,
                         std::function<void(float)> apply) {
  Store& s = S();
  auto r = std::make_unique<Record>();
  // Ids begin at 1, because 0 marks an empty handle.
  r->id = ++s.nextId;
  if (link != nullptr) {
    r->link = Ref<Object>(const_cast<Object*>(link));
    r->linked = true;
  }
  r->target = targetId;
  r->duration = duration > 0.0f ? duration : 0.0;
  r->capture = std::move(capture);
  r->apply = std::move(apply);
  const std::uint64_t id = r->id;
  s.byId[id] = r.get();
  s.pending.push_back(std::move(r));
  return Tween(id);
}

void TweenSystem::Finish(Record& r, bool complete) {
  if (r.dead) return;
  if (complete) {
    // With its linked object gone, a completing kill only marks the record: the closures may point
    // into that object.
    if (!r.linked || r.link) {
      // A tween killed before its first step has not read its start value yet, and apply needs it.
      if (!r.started && r.capture) r.capture();
      r.started = true;
      // The end of the last loop: a yoyo that ran an even number of times is back at its start.
      const bool atStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
      if (r.apply) r.apply(EaseValue(r.ease, atStart ? 0.0f : 1.0f));
    }
  }
  // Marked before the callback runs, so a Kill from inside it finds nothing to finish again.
  r.dead = true;
  if (complete && (!r.linked || r.link) && r.onComplete) {
    // Moved to a local because the callback may call KillAll, which outside Advance frees this
    // record.
    auto callback = std::move(r.onComplete);
    callback();
  }
}

void TweenSystem::Step(Record& r, double dt) {
  if (!r.started) {
    if (r.delay > 0.0) {
      r.delay -= dt;
      if (r.delay > 1e-9) return;
      // The part of the frame left after the delay counts as tween time: a delay of 0.1 s and a
      // frame of 0.25 s start the tween 0.15 s in.
      dt = -r.delay;
      r.delay = 0.0;
    }
    if (r.capture) r.capture();
    r.started = true;
  }
  r.elapsed += dt;
  auto applyAt = [&r](double progress) {
    // Odd loops of a yoyo mirror the progress before easing, so the way back retraces the same
    // curve.
    const bool backward = r.loopType == LoopType::Yoyo && (r.loopsDone % 2) == 1;
    const auto p = static_cast<float>(backward ? 1.0 - progress : progress);
    if (r.apply) r.apply(EaseValue(r.ease, p));
  };
  // One long frame can finish several loops. With a duration of 0.5 and 1.2 elapsed, two loops end
  // and the third is applied at 0.2 / 0.5 = 0.4.
  for (;;) {
    if (r.duration > 0.0 && r.elapsed < r.duration - 1e-9) {
      applyAt(r.elapsed / r.duration);
      return;
    }
    applyAt(1.0);
    ++r.loopsDone;
    if (r.loops >= 0 && r.loopsDone >= r.loops) {
      r.dead = true;
      if (r.onComplete) {
        auto callback = std::move(r.onComplete);
        callback();
      }
      return;
    }
    if (r.duration <= 0.0) return;  // endless zero-length loops step once a frame
    r.elapsed -= r.duration;
  }
}

void TweenSystem::Advance(float deltaSeconds, float unscaledDeltaSeconds) {
  Store& s = S();
  // A callback that calls Advance gets no nested pass.
  if (s.advancing) return;
  s.advancing = true;
  for (auto& p : s.pending) s.active.push_back(std::move(p));
  s.pending.clear();
  // Tweens started by callbacks go to pending, so the active list does not grow during this loop.
  for (std::size_t i = 0; i < s.active.size(); ++i) {
    Record& r = *s.active[i];
    if (r.dead) continue;
    if (r.linked && !r.link) {
      r.dead = true;  // the target is gone: end quietly
      continue;
    }
    Step(r, r.unscaled ? unscaledDeltaSeconds : deltaSeconds);
  }
  std::vector<std::unique_ptr<Record>> kept;
  kept.reserve(s.active.size());
  for (auto& r : s.active) {
    if (r->dead) {
      s.byId.erase(r->id);
    } else {
      kept.push_back(std::move(r));
    }
  }
  s.active = std::move(kept);
  s.advancing = false;
}

int TweenSystem::KillTarget(std::uint64_t targetId, bool complete) {
  if (targetId == 0) return 0;
  Store& s = S();
  // Collected first, since a completion callback may start tweens and so grow the pending list.
  std::vector<Record*> victims;
  for (auto* list : {&s.active, &s.pending}) {
    for (auto& r : *list) {
      if (!r->dead && r->target == targetId) victims.push_back(r.get());
    }
  }
  for (Record* r : victims) Finish(*r, complete);
  return static_cast<int>(victims.size());
}

void TweenSystem::KillAll() {
  Store& s = S();
  // During a pass the records must outlive the Step that is using them, so they are only marked
  // and a sweep frees them. No completion callbacks run either way, and nextId is kept so that old
  // handles never match new tweens.
  if (s.advancing) {
    for (auto* list : {&s.active, &s.pending}) {
      for (auto& r : *list) r->dead = true;
    }
    return;
  }
  s.active.clear();
  s.pending.clear();
  s.byId.clear();
}

int TweenSystem::ActiveCount() {
  int n = 0;
  for (auto* list : {&S().active, &S().pending}) {
    for (auto& r : *list) n += r->dead ? 0 : 1;
  }
  return n;
}
