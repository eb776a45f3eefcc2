#pragma once

#include "game/foundation/UpdateTimerTime.h"

// An interval timer on the real-time clock. Checked late it fires once and restarts from
// the moment of the check; missed intervals are not caught up.
struct UpdaeTimer {
  float Interval = 0.0f;
  float _nextTime = 0.0f;

  UpdaeTimer() = default;
  explicit UpdaeTimer(float seconds) : Interval(seconds), _nextTime(UpdateTimerTime::TimeSinceStartup + seconds) {}

  bool ItsTime() {
    if (_nextTime > UpdateTimerTime::TimeSinceStartup) return false;
    _nextTime = UpdateTimerTime::TimeSinceStartup + Interval;
    return true;
  }
};
