#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameTap.h"
#include "engine/replay/ReplayFormat.h"

// Plays a replay's frames into the running game: each frame runs the recorded time step on
// the recorded screen, with the recorded input, focus and visibility changes instead of the
// devices'. After every frame it compares the advertisement events and, where the replay
// has one, the world check; at the first difference it stops the run and names the frame
// and what differed.
class ReplayPlayer : public FrameTap {
 public:
  ReplayPlayer() = default;
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Installs itself for the next frame; the devices' input is ignored until Finish.
  void Start(ReplayFormat::Contents contents);
  void Finish();

  std::uint64_t FrameCount() const { return contents_.frames.size(); }
  std::uint64_t Played() const { return played_; }
  int Checks() const { return checks_; }
  bool Diverged() const { return !difference_.empty(); }
  // "frame N (game time T s): coins differ (recorded 5, played 7)"; empty while none.
  const std::string& Difference() const { return difference_; }

  double BeginFrame(double frameSeconds) override;
  void EndFrame() override;

 private:
  void Differ(const std::string& what);

  ReplayFormat::Contents contents_;
  std::uint64_t next_ = 0;  // the frame BeginFrame plays
  std::uint64_t played_ = 0;
  int checks_ = 0;
  ReplayScreen screen_;
  std::vector<std::uint8_t> ads_;  // advertisement events of the frame being played
  bool inFrame_ = false;
  std::string difference_;
};
