#pragma once

#include <memory>

#include "engine/audio/VoiceMixer.h"
#include "engine/scene/Component.h"

class AudioClip;
class AudioMixerGroup;

// A sound emitter: plays its clip on one voice at a time. Changes to pitch, volume, loop
// and group reach the playing voice at the end of the frame's PostUpdate. Disabling the
// emitter or deactivating its object stops it.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // linear, 0-1
  float pitch = 1.0f;   // speed of playback by resampling (the clip lasts length / pitch)
  bool loop = false;
  bool playOnAwake = false;                                // start playing whenever it is enabled
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // null: straight to the output

  // Starts the clip from its beginning (restarting it when it plays). Does nothing without
  // a clip; warns when the emitter is disabled.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip while playing.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  VoiceId voice_ = 0;
};
