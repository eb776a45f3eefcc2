/*
 * Drives the game from a decoded recording by standing in for the devices through FrameTap. Start
 * takes the contents and hooks the player in; then BeginFrame feeds in one frame's screen and
 * events, and EndFrame compares the outcome with the recording. inFrame_ ties the two together and
 * limits which advertisement events are collected. Differ stores the first mismatch, which makes
 * the next BeginFrame quit as if the recording were over.
 */
#include "engine/replay/ReplayPlayer.h"

#include <fmt/format.h>

#include <utility>

#include "engine/ads/Ad.h"
#include "engine/ads/AdTrace.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/replay/WorldDigest.h"

namespace {
void Apply(const ReplayScreen& s) {
  Screen::SetSize(s.width, s.height);
  Screen::SetDensity(s.density);
  Screen::SetFullScreenFlag(s.fullScreen);
  Device::SetSafeArea(s.safeArea);
}

// Undoes the format * 16 + notice packing, for messages.
std::string AdText(const std::vector<std::uint8_t>& ads) {
  if (ads.empty()) return "none";
  std::string text;
  for (std::uint8_t a : ads) {
    if (!text.empty()) text += ", ";
    text += AdFormatName(static_cast<AdFormat>(a >> 4));
    text += " ";
    text += AdNoticeName(static_cast<AdNotice>(a & 15));
  }
  return text;
}
}  // namespace

// The observer set in Start holds `this`, so it has to be removed before the object goes.
ReplayPlayer::~ReplayPlayer() { Finish(); }

void ReplayPlayer::Start(ReplayFormat::Contents contents) {
  contents_ = std::move(contents);
  next_ = played_ = 0;
  checks_ = 0;
  difference_.clear();
  screen_ = contents_.header.screen;
  Apply(screen_);
  SdlInput::SetIgnored(true);
  AdTrace::Observe([this](AdFormat format, AdNotice notice) {
    // Packed as in the recording, so EndFrame can compare the lists directly. Notices outside a
    // played frame have no frame to belong to and are dropped.
    if (inFrame_) ads_.push_back(static_cast<std::uint8_t>(static_cast<int>(format) * 16 + static_cast<int>(notice)));
  });
  FrameTap::Install(this);
}

void ReplayPlayer::Finish() {
  // Makes a second call harmless: once uninstalled, the player is no longer current.
  if (FrameTap::Current() == this) {
    FrameTap::Install(nullptr);
    AdTrace::Observe(nullptr);
    SdlInput::SetIgnored(false);
  }
}

// Ignores the measured time and returns the recorded step, so the simulation does not depend on
// how fast this machine runs.
double ReplayPlayer::BeginFrame(double /*frameSeconds*/) {
  if (next_ >= contents_.frames.size() || Diverged()) {
    // Past the recording: nothing more to play; the run ends after this still frame.
    Application::Quit();
    inFrame_ = false;
    return 0.0;
  }
  const ReplayFrame& frame = contents_.frames[next_];
  if (frame.screenChanged) screen_ = frame.screen;
  // Every frame, so that a resize of the playing window does not move the recorded screen.
  Apply(screen_);
  for (const ReplayEvent& e : frame.events) {
    switch (e.kind) {
      case ReplayEvent::Kind::Input:
        Input::Queue(e.input);
        break;
      case ReplayEvent::Kind::FocusLost:
        AppLifecycle::ReportFocusLost();
        break;
      case ReplayEvent::Kind::Hidden:
        AppLifecycle::SetHidden(true);
        break;
      case ReplayEvent::Kind::Shown:
        AppLifecycle::SetHidden(false);
        break;
    }
  }
  ads_.clear();
  inFrame_ = true;
  return frame.seconds;
}

void ReplayPlayer::EndFrame() {
  // The still frame after the recording has nothing to compare with.
  if (!inFrame_) return;
  inFrame_ = false;
  // next_ moves on here and not in BeginFrame, so both halves work on the same frame. played_ then
  // counts from one, as the messages do.
  const ReplayFrame& frame = contents_.frames[next_++];
  ++played_;
  if (ads_ != frame.ads) {
    Differ("the advertisement events differ (recorded: " + AdText(frame.ads) + "; played: " + AdText(ads_) + ")");
    return;
  }
  if (frame.digest.empty()) return;
  ++checks_;
  const std::vector<std::uint32_t> now = WorldDigest::Take();
  const std::vector<std::string>& names = contents_.header.digestParts;
  // Checked before the loop, which indexes both lists by the same position.
  if (now.size() != frame.digest.size()) {
    Differ("the world checks have other parts (recorded " + std::to_string(frame.digest.size()) + ", played " +
           std::to_string(now.size()) + ")");
    return;
  }
  std::string differ;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == frame.digest[i]) continue;
    if (!differ.empty()) differ += "; ";
    differ += fmt::format("{} differ (recorded {}, played {})", i < names.size() ? names[i] : "part", frame.digest[i],
                          now[i]);
  }
  if (!differ.empty()) Differ(differ);
}

// A non-empty difference_ is what Diverged() tests, so `what` is wrapped in a text that is never
// empty.
void ReplayPlayer::Differ(const std::string& what) {
  difference_ = fmt::format("frame {} (game time {:.2f} s): {}", played_, Time::timeAsDouble, what);
  Application::Quit();
}
