#pragma once

// The process clock: real time since start-up as last reported, a frame-rate meter over
// half-second periods and the battle time since the last item drop.
struct UpdateTimerTime {
  static constexpr float fpsMeasurePeriod = 0.5f;
  static constexpr float MaxTimeToDropItem = 360.0f;
  static float& TimeSinceStartup;
  static int& CurrentFps;
  static int& _FpsAccumulator;
  static float& _FpsNextPeriod;
  static float& TimeWithoutDropItem;

  // Once per frame, with the real time since start-up.
  static void Update(float realtimeSinceStartup);
  static void Reset();
};
