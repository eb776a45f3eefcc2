#pragma once

#include <memory>
#include <utility>
#include <vector>

// A service the engine drives at fixed points of the frame (physics, tweens, rendering,
// input). Systems are added once by the program or the test fixture.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1: read input for the frame.
  virtual void OnInput() {}
  // Step 3, after the FixedUpdate hooks of one fixed step: the physics step and its contacts.
  virtual void OnFixedStep(float /*seconds*/) {}
  // Step 6, after PostUpdate: tweens, camera rigs.
  virtual void OnPostUpdate() {}
  // Step 7: draw the frame.
  virtual void OnRender() {}
  // Step 8, after destroys and any scene load.
  virtual void OnEndOfFrame() {}
  // The engine is being reset (tests) or shut down: drop every per-scene state.
  virtual void OnReset() {}
};

// The systems the engine drives, in the order they were added (the engine owns them through
// this list). A service finds its own system here without knowing the engine above it.
class EngineSystems {
 public:
  static EngineSystem* Add(std::unique_ptr<EngineSystem> system);
  template <class T>
  static T* Get() {
    for (const auto& s : All()) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  static const std::vector<std::unique_ptr<EngineSystem>>& All();
  static void Clear();
};
