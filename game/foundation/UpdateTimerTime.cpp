#include "game/foundation/UpdateTimerTime.h"

#include "engine/core/Time.h"
#include "game/foundation/Refs.h"

void UpdateTimerTime::Update(float realtimeSinceStartup) {
  TimeSinceStartup = realtimeSinceStartup;
  if (Refs::BattleGM.IsAlive()) TimeWithoutDropItem += Time::deltaTime;
  if (_FpsNextPeriod == 0.0f) _FpsNextPeriod = TimeSinceStartup + fpsMeasurePeriod;
  ++_FpsAccumulator;
  if (TimeSinceStartup > _FpsNextPeriod) {
    CurrentFps = static_cast<int>(static_cast<float>(_FpsAccumulator) / fpsMeasurePeriod);
    _FpsAccumulator = 0;
    _FpsNextPeriod += fpsMeasurePeriod;
  }
}

void UpdateTimerTime::Reset() {
  TimeSinceStartup = 0.0f;
  CurrentFps = 0;
  _FpsAccumulator = 0;
  _FpsNextPeriod = 0.0f;
  TimeWithoutDropItem = 0.0f;
}
