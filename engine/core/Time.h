#pragma once

#include <cstdint>

// Frame clocks, written by the engine at the start of every frame. Game code reads them
// and may set timeScale (0 pauses game time; real time goes on). Each names one field of
// the clocks' state in Time.cpp, reset with the rest.
struct Time {
  static float& deltaTime;             // seconds of game time this frame
  static float& unscaledDeltaTime;     // seconds of real time this frame
  static float& fixedDeltaTime;        // seconds of game time per fixed step
  static float& fixedTime;             // game time at the current fixed step
  static float& time;                  // game time since the engine started
  static float& realtimeSinceStartup;  // real time since the engine started
  static float& timeScale;
  static std::int64_t& frameCount;
  // The same clocks in double precision, for waits that must not drift.
  static double& timeAsDouble;
  static double& realtimeAsDouble;
  static double& fixedTimeAsDouble;

  // Holds game time still while any holder keeps its hold, whatever timeScale says meanwhile
  // (a pause panel stays a pause when something else restores the scale under it). A
  // holder holds once however often it asks; Release lets go of its hold.
  static void Hold(const void* holder);
  static void Release(const void* holder);
  static bool IsHeld();
  static bool IsHeldBy(const void* holder);

  static void Reset();
};

// Settings of the running program.
struct Application {
  static int& targetFrameRate;  // frames per second the window loop holds; -1 = 60
  static bool& isHeadless;
  static bool& quitRequested;
  static void Quit() { quitRequested = true; }
};
