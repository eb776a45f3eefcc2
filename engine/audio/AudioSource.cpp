/*
 * Drives one mixer voice through whichever AudioSystem is current, holding only the voice's id,
 * where 0 means none. The id stays set after a clip runs out, so isPlaying asks the system instead
 * of testing the id.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Current();
  if (system == nullptr || !clip) return;
  if (!isActiveAndEnabled()) {
    Console::Warning("Cannot play a disabled sound emitter '" + name() + "'");
    return;
  }
  // The old voice must be stopped while its id is still known; once voice_ is overwritten, nothing
  // here could reach it.
  if (voice_ != 0) system->Stop(voice_);
  VoiceParams params;
  params.clip = clip;
  params.pitch = pitch;
  params.volume = volume;
  params.loop = loop;
  params.group = outputAudioMixerGroup;
  voice_ = system->Play(params);
  system->Track(this, voice_);
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  if (AudioSystem* system = AudioSystem::Current()) system->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = AudioSystem::Current();
  return system != nullptr && system->IsPlaying(voice_);
}

float AudioSource::time() const {
  AudioSystem* system = AudioSystem::Current();
  return system != nullptr && voice_ != 0 ? static_cast<float>(system->Position(voice_)) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }
