#pragma once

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
