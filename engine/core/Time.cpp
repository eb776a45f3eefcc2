#include "engine/core/Time.h"

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  fixedTime = time = realtimeSinceStartup = 0.0f;
  timeScale = 1.0f;
  holders_.clear();
  frameCount = 0;
  timeAsDouble = realtimeAsDouble = fixedTimeAsDouble = 0.0;
}
