/*
 * Turns the running game loop into a replay file through two calls per frame. BeginFrame appends a
 * frame with its step, events and any screen change to block_, the frame then runs, and EndFrame
 * may add a world check and hand the block to WriteBlock for encoding. An open file_ is what marks
 * a recording as active. Start subscribes callbacks that feed lifecycle_ and the current frame,
 * and both Finish, the orderly end, and Stop, the early one, remove them again.
 */
#include "engine/replay/ReplayRecorder.h"

#include <cmath>
#include <utility>

#include "engine/ads/Ad.h"
#include "engine/ads/AdTrace.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Screen.h"
#include "engine/replay/WorldDigest.h"

namespace {
constexpr std::size_t kMaxBlockFrames = 240;

ReplayScreen CurrentScreen() {
  ReplayScreen s;
  s.width = Screen::width();
  s.height = Screen::height();
  s.density = Screen::density();
  s.fullScreen = Screen::fullScreen();
  s.safeArea = Device::SafeArea();
  return s;
}
}  // namespace

ReplayRecorder::~ReplayRecorder() { Finish(); }

bool ReplayRecorder::Start(const std::string& path, ReplayHeader header, std::string& error) {
  // A recording still running is ended first; otherwise its subscription ids would be overwritten
  // below and its callbacks could no longer be removed.
  Finish();
  screen_ = CurrentScreen();
  header.screen = screen_;
  header.digestParts = WorldDigest::PartNames();
  if (!file_.Open(path, error)) return false;
  const std::string start = ReplayFormat::EncodeStart(header);
  if (!file_.Write(start.data(), start.size(), error)) {
    file_.Close();
    return false;
  }
  block_.clear();
  blockFirst_ = frames_ = 0;
  previousSeconds_ = 0.0;
  lastStep_ = -1.0;
  lifecycle_.clear();
  // The next whole game second: started at 12.4, the first check is due at 13.0, not at 13.4.
  nextCheck_ = std::floor(Time::timeAsDouble) + 1.0;
  nextWrite_ = std::floor(Time::realtimeAsDouble) + 1.0;
  focusId_ = AppLifecycle::SubscribeFocusLost([this] { lifecycle_.push_back({ReplayEvent::Kind::FocusLost, {}}); });
  hiddenId_ = AppLifecycle::Subscribe([this](bool hidden) {
    lifecycle_.push_back({hidden ? ReplayEvent::Kind::Hidden : ReplayEvent::Kind::Shown, {}});
  });
  AdTrace::Observe([this](AdFormat format, AdNotice notice) {
    if (inFrame_ && !block_.empty()) {
      // Format and notice share one byte, so 2 and 3 pack to 2 * 16 + 3 = 35; a notice has to stay
      // below 16 to keep the two apart.
      block_.back().ads.push_back(static_cast<std::uint8_t>(static_cast<int>(format) * 16 + static_cast<int>(notice)));
    }
  });
  FrameTap::Install(this);
  return true;
}

double ReplayRecorder::BeginFrame(double frameSeconds) {
  if (!file_.IsOpen()) return frameSeconds;
  double seconds = frameSeconds;
  // A step is recorded as it is run; a window's measured one is first rounded to whole
  // microseconds so that it takes few bytes and plays back bit for bit.
  if (roundSteps && seconds != lastStep_ && std::isfinite(seconds) && seconds >= 0.0 && seconds < 1e6) {
    // For example 0.016683412 becomes 16683 microseconds, recorded and run as 0.016683.
    seconds = std::round(seconds * 1e6) / 1e6;
  }
  lastStep_ = seconds;
  ReplayFrame frame;
  frame.seconds = seconds;
  frame.events = std::move(lifecycle_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before the next
  // frame's changes arrive.
  lifecycle_.clear();
  for (const InputEvent& e : Input::Queued()) frame.events.push_back({ReplayEvent::Kind::Input, e});
  const ReplayScreen now = CurrentScreen();
  if (!(now == screen_)) {
    frame.screenChanged = true;
    frame.screen = now;
    screen_ = now;
  }
  block_.push_back(std::move(frame));
  inFrame_ = true;
  return seconds;
}

void ReplayRecorder::EndFrame() {
  if (!file_.IsOpen() || !inFrame_) return;
  inFrame_ = false;
  ++frames_;
  if (Time::timeAsDouble >= nextCheck_) {
    block_.back().digest = WorldDigest::Take();
    nextCheck_ = std::floor(Time::timeAsDouble) + 1.0;
  }
  // At 60 frames a second the clock ends a block after about 60 frames; the frame limit takes over
  // when a run is faster than 240 frames a real second.
  if (Time::realtimeAsDouble >= nextWrite_ || block_.size() >= kMaxBlockFrames) {
    nextWrite_ = std::floor(Time::realtimeAsDouble) + 1.0;
    WriteBlock();
  }
  if (file_.IsOpen() && frames_ >= ReplayFormat::kMaxFrames) Stop("it holds as many frames as a replay can");
}

void ReplayRecorder::WriteBlock() {
  if (block_.empty() || !file_.IsOpen()) return;
  const std::string bytes = ReplayFormat::EncodeBlock(blockFirst_, block_, previousSeconds_);
  blockFirst_ += block_.size();
  block_.clear();
  // Checked before writing, so a block that would pass the limit is left out whole.
  if (file_.Size() + bytes.size() > maxBytes) {
    Stop("it reached its size limit");
    return;
  }
  std::string error;
  if (!file_.Write(bytes.data(), bytes.size(), error)) Stop(error);
}

void ReplayRecorder::Stop(const std::string& why) {
  Console::Warning("Replay: recording stopped at frame " + std::to_string(blockFirst_) + ": " + why);
  file_.Close();
  FrameTap::Install(FrameTap::Current() == this ? nullptr : FrameTap::Current());
  AdTrace::Observe(nullptr);
  AppLifecycle::UnsubscribeFocusLost(focusId_);
  AppLifecycle::Unsubscribe(hiddenId_);
  focusId_ = hiddenId_ = 0;
  block_.clear();
}

void ReplayRecorder::Finish() {
  if (!file_.IsOpen()) return;
  // A frame begun and never ended (the run stopped inside it) is not part of the recording.
  if (inFrame_ && !block_.empty()) block_.pop_back();
  inFrame_ = false;
  WriteBlock();
  // WriteBlock can stop the recording itself; the file then gets no end mark.
  if (file_.IsOpen()) {
    const std::string end = ReplayFormat::EncodeEnd(blockFirst_);
    std::string error;
    if (!file_.Write(end.data(), end.size(), error)) Console::Warning("Replay: " + error);
  }
  file_.Close();
  if (FrameTap::Current() == this) FrameTap::Install(nullptr);
  AdTrace::Observe(nullptr);
  AppLifecycle::UnsubscribeFocusLost(focusId_);
  AppLifecycle::Unsubscribe(hiddenId_);
  focusId_ = hiddenId_ = 0;
}
