#pragma once

#include "engine/core/Time.h"

// A count-down timer on frame time; the overshoot is dropped when it fires.
struct UpdaeTimerDelta {
  float Delay = 0.0f;
  float _timer = 0.0f;

  UpdaeTimerDelta() = default;
  explicit UpdaeTimerDelta(float seconds) : Delay(seconds), _timer(seconds) {}

  bool ItsTime() {
    _timer -= Time::deltaTime;
    if (_timer >= 0.0f) return false;
    _timer = Delay;
    return true;
  }
};
