#pragma once

// The process clock: real time since start-up as last reported, a frame-rate meter over
// half-second periods and the battle time since the last item drop.
struct UpdateTimerTime {
  static constexpr float fpsMeasurePeriod = 0.5f;
  static constexpr float MaxTimeToDropItem = 360.0f;
  static inline float TimeSinceStartup = 0.0f;
  static inline int CurrentFps = 0;
  static inline int _FpsAccumulator = 0;
  static inline float _FpsNextPeriod = 0.0f;
  static inline float TimeWithoutDropItem = 0.0f;

  // Once per frame, with the real time since start-up.
  static void Update(float realtimeSinceStartup);
  static void Reset();
};
