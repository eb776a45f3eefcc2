#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Frame clocks, written by the engine at the start of every frame. Game code reads them
// and may set timeScale (0 pauses game time; real time goes on).
struct Time {
  static inline float deltaTime = 0.0f;             // seconds of game time this frame
  static inline float unscaledDeltaTime = 0.0f;     // seconds of real time this frame
  static inline float fixedDeltaTime = 0.02f;       // seconds of game time per fixed step
  static inline float fixedTime = 0.0f;             // game time at the current fixed step
  static inline float time = 0.0f;                  // game time since the engine started
  static inline float realtimeSinceStartup = 0.0f;  // real time since the engine started
  static inline float timeScale = 1.0f;
  static inline std::int64_t frameCount = 0;
  // The same clocks in double precision, for waits that must not drift.
  static inline double timeAsDouble = 0.0;
  static inline double realtimeAsDouble = 0.0;
  static inline double fixedTimeAsDouble = 0.0;

  // Holds game time still while any holder keeps its hold, whatever timeScale says meanwhile
  // (a pause panel stays a pause when something else restores the scale under it). A
  // holder holds once however often it asks; Release lets go of its hold.
  static void Hold(const void* holder) {
    if (!IsHeldBy(holder)) holders_.push_back(holder);
  }
  static void Release(const void* holder) {
    holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
  }
  static bool IsHeld() { return !holders_.empty(); }
  static bool IsHeldBy(const void* holder) {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
  }

  static void Reset();

 private:
  static inline std::vector<const void*> holders_;
};

// Settings of the running program.
struct Application {
  static inline int targetFrameRate = -1;  // frames per second the window loop holds; -1 = 60
  static inline bool isHeadless = true;
  static inline bool quitRequested = false;
  static void Quit() { quitRequested = true; }
};
