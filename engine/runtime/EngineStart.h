#pragma once

#include <string>

#include "engine/runtime/EngineSetup.h"

// The one way the engine comes up and goes down, for the program, the tests and the
// benchmarks alike.
class EngineStart {
 public:
  // Returns the process to a fresh state (ProcessReset::ResetAll), then: the devices (the
  // language and the data folder), the data folder's lock, the preference store, the random seed, the window (or
  // headless), every engine system (RegisterSystems), a scheduled screenshot and the first
  // scene. False with a one-line reason when the data folder (or its lock), the off-screen
  // picture or the first scene cannot be had; what was started stays until Stop or the next reset.
  static bool Start(const EngineSetup& setup, std::string& error);

  // Adds every engine system, in the order the frame drives them:
  // 1. InputSystem: reads the frame's input (step 1) before anyone looks at it;
  // 2. UiSystem: lays out the canvases and routes this frame's pointer (step 1);
  // 3. PhysicsSystem: the physics step and its contacts after each FixedUpdate (step 3);
  // 4. TweenSystem: runs the tweens after PostUpdate (step 6);
  // 5. AudioSystem: voices follow sources moved by the tweens (step 6) and end with the
  //    frame; the sound card, or the null device when headless;
  // 6. RenderSystem, when the run draws: draws the frame last (step 7).
  // False with a reason (and the systems before it added) when the renderer's off-screen
  // picture cannot be made.
  static bool RegisterSystems(bool headless, bool draw, bool offscreen, int width, int height, std::string& error);

  // Plays the started run: the window loop, or the headless loop as fast as it can.
  // Returns the number of frames run. In the browser it never returns, and Stop runs when
  // the frames stop.
  static std::int64_t Run();
  // Whether the started run is headless (asked for, or no display).
  static bool Headless();
  // The seed the generator was started with.
  static std::uint64_t Seed();

  // Ends the run: every scene and system goes (the render device before its window), the
  // window closes, the preference store is written and the data folder's lock let go.
  // False when that write failed.
  static bool Stop();
};
