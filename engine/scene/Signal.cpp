/*
 * Identifies a listener's owner by handle slot and generation, so a raise can tell it is gone
 * without touching a dangling pointer.
 */
#include "engine/scene/Signal.h"

#include "engine/scene/Component.h"

SignalOwner::SignalOwner(const Component* owner) {
  if (owner == nullptr) return;
  const Object* object = owner;
  slot_ = object->HandleSlot();
  generation_ = object->HandleGeneration();
}

bool SignalOwner::Gone() const {
  const Object* object = Object::Resolve(slot_, generation_);
  return object == nullptr || static_cast<const Component*>(object)->IsDestroyedOrDestroying();
}
