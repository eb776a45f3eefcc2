#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;

// A behaviour attached to a GameObject. Hooks are called by the engine at fixed moments;
// none of them may delete the component or its object directly (use Destroy or
// DestroyImmediate).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  // Enabling calls OnEnable (and later OnStart) when the object is active; disabling calls OnDisable.
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  // True from the moment its destruction (or its object's) begins, before OnDisable, and ever
  // after. A Destroy request only counts once it is carried out at the end of the frame.
  bool IsDestroyedOrDestroying() const { return destroying_ || destroyed_; }

  // Lower runs first, in every hook; equal orders keep creation order. The battle manager uses -1.
  virtual int ExecutionOrder() const { return 0; }

  // Starts a routine owned by this component's object: it ends when the object is destroyed
  // or deactivated, or when StopRoutine is called. Runs to its first wait before returning.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

 protected:
  // Once, when the component first exists on an active object (after the whole scene for
  // scene builds, during the call for Instantiate).
  virtual void OnCreate() {}
  // Every time the component becomes enabled on an active object.
  virtual void OnEnable() {}
  // Once, before the first Update, while enabled on an active object.
  virtual void OnStart() {}
  virtual void Update() {}
  // Every fixed step of 0.02 s of game time, before the physics step.
  virtual void FixedUpdate() {}
  // After every Update and routine of the frame.
  virtual void PostUpdate() {}
  virtual void OnDisable() {}
  // Once, when the component or its object is destroyed (only if OnCreate ran).
  virtual void OnDestroy() {}

 public:
  // A component that hears of contacts also derives from ContactReceiver (engine/physics).
  // Engine-internal: the object's layer changed (physics re-filters its fixtures).
  virtual void OnLayerChanged() {}
  // Engine-internal, only on objects that asked with GameObject::WatchTransform: the local
  // position was set (hierarchy false), or the parent or the place among the siblings changed
  // (hierarchy true). Runs inside the setter: it must not move the object.
  virtual void OnTransformChanged(bool /*hierarchy*/) {}

 private:
  friend class GameObject;
  friend class World;
  friend class Engine;

  // The per-frame hooks; the engine calls each only on components whose class overrides it.
  enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kPostUpdateHook = 4, kEveryFrameHook = 7 };
  // The frame hooks class T overrides. A hook this cannot see through T (a private or
  // protected override, an ambiguous one) counts as overridden.
  template <class T>
  static constexpr std::uint8_t FrameHooksOf() {
    using Plain = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; }) hooks |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) hooks |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::PostUpdate), Plain>; }) hooks |= kPostUpdateHook;
    return hooks;
  }

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate has run
  bool started_ = false;       // OnStart has run
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool destroying_ = false;  // its destruction has begun
  bool startQueued_ = false;
  bool pending_ = false;  // waits for the end of its creation batch
  int order_ = 0;
  std::uint64_t sequence_ = 0;                 // creation order; 0 until registered
  std::uint8_t frameHooks_ = kEveryFrameHook;  // hooks its class overrides (all when not known)
  std::uint8_t slottedHooks_ = 0;              // hook lists that hold a slot for it
  std::uint8_t runningHooks_ = 0;              // hook lists it runs on now
};

template <class T>
using ComponentRef = Ref<T>;
