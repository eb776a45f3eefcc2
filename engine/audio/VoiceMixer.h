#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioRenderer.h"

class AudioClip;
class AudioMixerGroup;

// Identifies one playback on the voice mixer; 0 is "none". A finished voice's id stays
// finished even after its slot is reused.
using VoiceId = std::uint64_t;

struct VoiceParams {
  std::shared_ptr<const AudioClip> clip;
  float pitch = 1.0f;   // playback speed; the clip is resampled (2 = an octave up, half as long)
  float volume = 1.0f;  // linear gain
  bool loop = false;
  std::shared_ptr<const AudioMixerGroup> group;  // null: straight to the output
};

// Sums the playing voices into the output at kSampleRate: resampling by pitch (linear
// interpolation), per-voice and group gains with short ramps, then a limiter and a soft
// clipper so many loud voices never exceed full scale. Not thread-safe: the owner holds
// the device lock around every call.
class VoiceMixer : public AudioRenderer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kBlockFrames = 256;

  explicit VoiceMixer(int maxVoices = 64);
  ~VoiceMixer() override;

  // Starts a voice. When every voice is busy the oldest one is taken over. 0 for no clip.
  VoiceId Start(const VoiceParams& params);
  // Stops with a ramp of about a millisecond; IsPlaying is false at once.
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;
  void SetPitch(VoiceId id, float pitch);
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  void SetGroup(VoiceId id, std::shared_ptr<const AudioMixerGroup> group);
  // Seconds into the clip, or 0 when not playing.
  double Position(VoiceId id) const;
  int PlayingCount() const;
  int Capacity() const { return static_cast<int>(voices_.size()); }
  // Releases the clips and groups of finished voices (call on the main thread).
  void Reap();

  void Render(float* out, int frames, int channels) override;
  void Skip(int frames) override;

 private:
  enum class State : std::uint8_t { Free, Playing, Stopping, Finished };
  struct Voice {
    State state = State::Free;
    std::uint32_t generation = 0;
    std::uint64_t startSequence = 0;
    VoiceParams params;
    const float* samples = nullptr;
    int length = 0;
    double position = 0.0;  // in clip samples
    double rate = 1.0;      // clip samples per output frame at pitch 1
    float gain = 0.0f;      // gain reached at the end of the last block
    bool fresh = true;      // no block rendered yet: start at the target gain
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  float TargetGain(const Voice& v) const;
  void MixBlock(float* mono, int frames);
  // Advances a voice by frames; true while it still has samples to play.
  bool Advance(Voice& v, int frames);

  std::vector<Voice> voices_;
  std::uint64_t sequence_ = 0;
  float limiterGain_ = 1.0f;
  std::array<float, kBlockFrames> block_{};
};
