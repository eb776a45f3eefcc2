#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/Sound.h"
#include "game/foundation/SoundData.h"

class AudioSource;

// The scene's sound settings: the mixer and, per sound, its group and volume. It parents
// the pooled emitters and runs their returns, so it lives on the object kept across scene
// loads. When the builder leaves the fields empty they are read from kSettingsFile.
class SoundAssets : public Singleton<SoundAssets> {
 public:
  static constexpr const char* kSettingsFile = "Audio/SoundAssets.json";

  std::shared_ptr<AudioMixer> Mixer;
  float Volume = 1.0f;
  std::vector<SoundData> SoundDatas;  // index = the Sound's value

  // Routes the emitter to the sound's group and gives it the sound's volume.
  void SetSource(AudioSource* source, ::Sound sound);
  // The mixer's "Volume" in decibels for a master volume of 0-1: 20 x ln(volume), so 0.5
  // gives about -13.86, never below kSilentDecibels (the mixer's silence), which a volume of
  // 0 (or anything not above 0) gives.
  static constexpr float kSilentDecibels = AudioMixer::kSilenceDb;
  static float VolumeToDecibels(float volume);
  // Puts a master volume (0-1) on the mixer by the rule above and keeps it in Volume.
  void ApplyVolume(float volume);
  // Reads the mixer and the per-sound settings from the file (assets-relative); what is
  // missing or wrong is reported and gets a default (the Master group, volume 1).
  void LoadSettings(const std::string& file);

 protected:
  void AwakeSingleton() override;
  void OnStart() override;
};
