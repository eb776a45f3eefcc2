/*
 * Keeps the process clock in one state record and advances it once per frame: the reported real
 * time, the battle time without a drop while Refs::BattleGM is alive, and a frame count turned
 * into a rate each half second.
 */
#include "game/foundation/UpdateTimerTime.h"

#include "engine/core/ServiceState.h"
#include "engine/core/Time.h"
#include "game/foundation/Refs.h"

namespace {
struct TimerState {
  float TimeSinceStartup = 0.0f;
  int CurrentFps = 0;
  int _FpsAccumulator = 0;
  float _FpsNextPeriod = 0.0f;
  float TimeWithoutDropItem = 0.0f;
};
ServiceState<TimerState> state("UpdateTimerTime");
}  // namespace

// Statics in one file are initialised in order of definition, so state must stay above the
// references bound to it.
float& UpdateTimerTime::TimeSinceStartup = state->TimeSinceStartup;
int& UpdateTimerTime::CurrentFps = state->CurrentFps;
int& UpdateTimerTime::_FpsAccumulator = state->_FpsAccumulator;
float& UpdateTimerTime::_FpsNextPeriod = state->_FpsNextPeriod;
float& UpdateTimerTime::TimeWithoutDropItem = state->TimeWithoutDropItem;

void UpdateTimerTime::Update(float realtimeSinceStartup) {
  TimeSinceStartup = realtimeSinceStartup;
  if (Refs::BattleGM.IsAlive()) TimeWithoutDropItem += Time::deltaTime;
  if (_FpsNextPeriod == 0.0f) _FpsNextPeriod = TimeSinceStartup + fpsMeasurePeriod;
  ++_FpsAccumulator;
  if (TimeSinceStartup > _FpsNextPeriod) {
    // 30 frames counted in a period give 30 / 0.5 = 60.
    CurrentFps = static_cast<int>(static_cast<float>(_FpsAccumulator) / fpsMeasurePeriod);
    _FpsAccumulator = 0;
    _FpsNextPeriod += fpsMeasurePeriod;
  }
}

void UpdateTimerTime::Reset() { state.Reset(); }
