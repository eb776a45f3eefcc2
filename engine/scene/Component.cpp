/*
 * Links a component to the object it sits on, and passes its enable switches to World and its
 * routines to RoutineScheduler. Each routine starts with a record of its component, its object and
 * the object's activation count, from which a check tells whether it may still run.
 */
#include "engine/scene/Component.h"

#include "engine/core/Console.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ != nullptr ? gameObject_->name() : empty;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

// The flag changes at once, but World is told only when the object is active and the component is
// not waiting for its creation batch.
void Component::SetEnabled(bool value) {
  if (enabled_ == value || destroyed_) return;
  enabled_ = value;
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || pending_) return;
  if (value) {
    World::Activate(this);
  } else {
    World::Deactivate(this);
  }
}

namespace {
// A component runs its routines while it lives and its object stays active, never again
// once the object has been deactivated since the start.
bool RoutinesStillRun(const RoutineOwner& owner) {
  if (Object::Resolve(owner.slot, owner.generation) == nullptr) return false;
  const auto* object = static_cast<const GameObject*>(Object::Resolve(owner.objectSlot, owner.objectGeneration));
  // The epoch catches an object switched off and on again between two checks: a routine started at
  // epoch 0 then finds 1 and ends, though the object is active.
  return object != nullptr && object->activeInHierarchy() && object->ActivationEpoch() == owner.activationEpoch;
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
  // An empty or finished routine gives an empty handle, without a message.
  if (!routine.Valid() || routine.Done()) return {};
  GameObject* object = gameObject_;
  if (object == nullptr) {
    Console::Error("StartRoutine needs a live component");
    return {};
  }
  if (object->IsDestroyed()) {
    Console::Warning("Routine couldn't be started because the game object '" + object->name() + "' is destroyed");
    return {};
  }
  if (!object->activeInHierarchy()) {
    Console::Warning("Routine couldn't be started because the game object '" + object->name() + "' is inactive!");
    return {};
  }
  // Holds slots and generations for the check to resolve, so it reads null, not a dangling
  // pointer, once the component or object is gone.
  RoutineOwner owner;
  owner.key = this;
  owner.slot = HandleSlot();
  owner.generation = HandleGeneration();
  owner.objectSlot = object->HandleSlot();
  owner.objectGeneration = object->HandleGeneration();
  owner.activationEpoch = object->ActivationEpoch();
  owner.stillRuns = &RoutinesStillRun;
  return RoutineScheduler::Start(owner, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::StopAllOf(this); }
