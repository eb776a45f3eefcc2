#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameTap.h"
#include "engine/io/StreamFile.h"
#include "engine/replay/ReplayFormat.h"

// Records the frames of the running game into a replay file as they are played: each frame's
// time step, the input and the focus and visibility changes it saw, the screen whenever it
// changes, the advertisement events, and the world check every second of game time. About
// every second of real time the frames so far are written out, so a crash loses at most that.
class ReplayRecorder : public FrameTap {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Whole microseconds per time step (a window's measured frames); off, the steps are kept
  // exactly as the loop gives them (a headless run's fixed ones).
  bool roundSteps = false;
  // The file stops growing past this size (the recording then reads as cut short there).
  std::size_t maxBytes = std::size_t{16} << 20;

  // Writes the header (the screen and the world check's parts are filled in here) and
  // records from the next frame on. False with a one-line reason; nothing is recorded then.
  bool Start(const std::string& path, ReplayHeader header, std::string& error);
  // Writes the frames not yet written and the end mark; stops recording. Repeats do nothing.
  void Finish();
  bool Recording() const { return file_.IsOpen(); }
  std::uint64_t Frames() const { return frames_; }
  std::size_t Bytes() const { return file_.Size(); }

  double BeginFrame(double frameSeconds) override;
  void EndFrame() override;

 private:
  void WriteBlock();
  void Stop(const std::string& why);

  StreamFile file_;
  std::vector<ReplayFrame> block_;
  std::uint64_t blockFirst_ = 0;
  std::uint64_t frames_ = 0;
  double previousSeconds_ = 0.0;  // the step of the last frame written
  double lastStep_ = -1.0;        // the last frame's step, as recorded
  ReplayScreen screen_;
  std::vector<ReplayEvent> lifecycle_;  // focus and visibility changes since the last frame
  double nextCheck_ = 1.0;              // game seconds
  double nextWrite_ = 1.0;              // real seconds
  int focusId_ = 0;
  int hiddenId_ = 0;
  bool inFrame_ = false;
};
