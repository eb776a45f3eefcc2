#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/scene/Ref.h"

class AudioSource;
class NullAudioDevice;

// Ties the voice mixer to a device and to the frame: emitters start and stop voices
// through it, their pitch, volume and group are copied to the voices after PostUpdate,
// and the null device keeps time at the end of each frame.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioDevice> device, int maxVoices = 64);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system made most recently that is still alive (a system made and dropped inside
  // another's lifetime hands the role back), or null.
  static AudioSystem* Current();

  AudioDevice& device() { return *device_; }
  // The device when it is the null one (tests render through it), else null.
  NullAudioDevice* nullDevice();

  VoiceId Play(const VoiceParams& params);
  void Stop(VoiceId id);
  bool IsPlaying(VoiceId id);
  double Position(VoiceId id);
  int PlayingCount();
  // Remembers which emitter a voice belongs to, so its settings follow it every frame and
  // the voice stops when the emitter is destroyed.
  void Track(AudioSource* source, VoiceId id);

  void OnPostUpdate() override;
  void OnEndOfFrame() override;
  void OnReset() override;

 private:
  AudioSystem* previous_ = nullptr;
  int lifecycle_ = 0;
  std::unique_ptr<AudioDevice> device_;
  VoiceMixer mixer_;
  std::vector<std::pair<Ref<AudioSource>, VoiceId>> tracked_;
};
