#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

// Runs frames. The window loop and the headless loop both call Tick once per frame.
class Engine {
 public:
  // One whole frame of frameSeconds of real time (before the time scale).
  static void Tick(double frameSeconds);
  static constexpr double kHeadlessFrameSeconds = 1.0 / 30.0;
  // Runs frames of a fixed length as fast as it can, until maxFrames (negative: no limit)
  // or Application::Quit. Returns the number of frames run.
  static std::int64_t RunHeadless(std::int64_t maxFrames, double frameSeconds = kHeadlessFrameSeconds);

  // Adds a system; systems are driven in the order they were added.
  static EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system) { return EngineSystems::Add(std::move(system)); }
  template <class T>
  static T* GetSystem() {
    return EngineSystems::Get<T>();
  }
  // The systems in the order they are driven.
  static const std::vector<std::unique_ptr<EngineSystem>>& Systems() { return EngineSystems::All(); }
  // Destroys every scene and routine and clears the clocks; systems stay.
  static void Reset();
  // Reset, then removes every system.
  static void Shutdown();

  // Fixed steps run in one frame at most; a longer backlog of game time is dropped.
  static int& maxFixedStepsPerFrame;

 private:
  static void AdvanceClocks(double frameSeconds);
};
