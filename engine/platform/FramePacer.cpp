#include "engine/platform/FramePacer.h"

#include <algorithm>

#include "engine/core/Time.h"

double FramePacer::Period() {
  const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
  return 1.0 / std::clamp(fps, 1, 1000);
}

FramePacer::FramePacer(double now) : last_(now), deadline_(now) {}

bool FramePacer::Refresh(double now) {
  const double period = Period();
  // A refresh that comes a little early still counts (the display's clock jitters).
  if (now < deadline_ - 0.25 * period) return false;
  frameSeconds_ = std::min(now - last_, kMaxFrameSeconds);
  last_ = now;
  // A frame that ran late by more than a period starts the schedule afresh.
  deadline_ = now > deadline_ + period ? now + period : deadline_ + period;
  return true;
}
