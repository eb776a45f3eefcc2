#pragma once

// What a device pulls sound from. Called on the device's thread (the audio thread for a
// real device) while the device lock is held.
class AudioRenderer {
 public:
  virtual ~AudioRenderer() = default;
  // Writes frames interleaved frames of channels samples each, in [-1, 1].
  virtual void Render(float* out, int frames, int channels) = 0;
  // Moves time on by frames without producing sound (a device nobody listens to).
  virtual void Skip(int frames) = 0;
};
