#pragma once

#include <cstdint>

#include "engine/audio/AudioDevice.h"

// The sound card through SDL's audio callback: float stereo at kSampleRate (SDL converts
// when the card wants another format). The renderer runs on SDL's audio thread.
class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;

  bool Open(AudioRenderer* renderer, std::string& error) override;
  void Close() override;
  int Channels() const override { return 2; }
  const char* Name() const override { return "SDL"; }
  void Lock() override;
  void Unlock() override;
  void SetPaused(bool paused) override;

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  AudioRenderer* renderer_ = nullptr;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
};
