/*
 * Passes a component's enabled switch on to World and its routine calls to RoutineScheduler. Name
 * and transform are read through the owning object, with an empty string or null when there is
 * none.
 */
#include "engine/scene/Component.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static, because the caller receives a reference that must outlive this call.
  static const std::string empty;
  return gameObject_ != nullptr ? gameObject_->name() : empty;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value || destroyed_) return;
  enabled_ = value;
  // The new value is already stored, but World is not called while the object is inactive or the
  // component's creation batch is open.
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || pending_) return;
  if (value) {
    World::Activate(this);
  } else {
    World::Deactivate(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::StopAllOf(this); }
