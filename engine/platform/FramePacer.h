#pragma once

// Holds a loop that is woken at the display's refresh (the browser's) to
// Application::targetFrameRate, read afresh at every refresh so that a change of the cap
// takes effect at once: a refresh runs a frame only when the frame is due, so a 60, 120 or
// 144 Hz screen still runs the game at its cap. A stall (a hidden page, a debugger) starts
// the schedule afresh instead of running the missed frames in a burst.
class FramePacer {
 public:
  // The cap's period in seconds: 1 / targetFrameRate, 60 frames a second when it is unset.
  static double Period();
  // Game time a frame may cover at most, in seconds: a stall is not game time.
  static constexpr double kMaxFrameSeconds = 0.25;

  // Starts the schedule at `now` (seconds on any steady clock); the first refresh runs a frame.
  explicit FramePacer(double now);
  // Called at each refresh: true when a frame runs now, and then FrameSeconds() is the
  // frame's time in seconds (since the last frame, at most kMaxFrameSeconds).
  bool Refresh(double now);
  double FrameSeconds() const { return frameSeconds_; }

 private:
  double last_;
  double deadline_;
  double frameSeconds_ = 0.0;
};
