#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

// A device with no sound card behind it. By default it keeps time with the frames (voices
// advance by the frame's real seconds without being mixed); tests and tools can instead
// pull rendered samples with Render.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int channels = 2) : channels_(channels < 1 ? 1 : channels) {}

  bool Open(AudioRenderer* renderer, std::string& error) override;
  void Close() override { renderer_ = nullptr; }
  int Channels() const override { return channels_; }
  const char* Name() const override { return "null"; }
  void OnFrame(double realSeconds) override;

  // Mixes the next frames now and returns them, interleaved.
  std::vector<float> Render(int frames);
  // When false, time only moves through Render (offline rendering).
  void SetFollowFrameClock(bool follow) { followFrameClock_ = follow; }
  bool FollowsFrameClock() const { return followFrameClock_; }

 private:
  AudioRenderer* renderer_ = nullptr;
  int channels_;
  bool followFrameClock_ = true;
  double pendingFrames_ = 0.0;
};
