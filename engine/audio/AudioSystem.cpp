/*
 * Guards the voice mixer with the device's lock and keeps voices in step with their emitters.
 * Calls from game code take the lock, act on the mixer and return. After PostUpdate the tracked
 * emitters' settings are copied to their voices, and at the end of the frame the device is told
 * the time and finished voices are reaped. Live systems form a chain through previous_, with the
 * newest as the current one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"

namespace {
// The live system's, set and cleared by its own lifetime: nothing to reset.
AudioSystem* current = nullptr;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device, int maxVoices)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()), mixer_(maxVoices) {
  std::string error;
  if (!device_->Open(&mixer_, error)) {
    Console::Info("Sound device unavailable (" + error + "): sound is silent");
    // Falling back to the null device keeps device_ non-null, so the other methods need no check.
    device_ = std::make_unique<NullAudioDevice>();
    device_->Open(&mixer_, error);
  }
  previous_ = current;
  current = this;
  // A hidden program is silent (a phone's browser keeps playing a background tab).
  lifecycle_ = AppLifecycle::Subscribe([this](bool hidden) { device_->SetPaused(hidden); });
  // Covers a program that is already hidden when the system is made.
  if (AppLifecycle::Hidden()) device_->SetPaused(true);
}

AudioSystem::~AudioSystem() {
  AppLifecycle::Unsubscribe(lifecycle_);
  // Members are destroyed in reverse order, mixer_ before device_, so the device has to let go of
  // the mixer here.
  device_->Close();
  if (current == this) current = previous_;
}

NullAudioDevice* AudioSystem::nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

VoiceId AudioSystem::Play(const VoiceParams& params) {
  AudioLock lock(*device_);
  return mixer_.Start(params);
}

void AudioSystem::Stop(VoiceId id) {
  AudioLock lock(*device_);
  mixer_.Stop(id);
}

bool AudioSystem::IsPlaying(VoiceId id) {
  if (id == 0) return false;
  AudioLock lock(*device_);
  return mixer_.IsPlaying(id);
}

double AudioSystem::Position(VoiceId id) {
  AudioLock lock(*device_);
  return mixer_.Position(id);
}

int AudioSystem::PlayingCount() {
  AudioLock lock(*device_);
  return mixer_.PlayingCount();
}

void AudioSystem::Track(AudioSource* source, VoiceId id) {
  if (id == 0) return;
  // An emitter has one entry; a restarted emitter replaces its voice id.
  for (auto& entry : tracked_) {
    if (entry.first.Get() == source) {
      entry.second = id;
      return;
    }
  }
  tracked_.emplace_back(source, id);
}

void AudioSystem::OnPostUpdate() {
  if (tracked_.empty()) return;
  AudioLock lock(*device_);
  // Compacts the list in place: keep marks where the next surviving entry goes.
  auto keep = tracked_.begin();
  for (auto& entry : tracked_) {
    AudioSource* source = entry.first.Get();
    // A destroyed emitter's voice is stopped. An emitter that has moved on to another voice just
    // loses this old entry.
    if (source == nullptr || source->voice_ != entry.second) {
      if (source == nullptr) mixer_.Stop(entry.second);
      continue;
    }
    if (!mixer_.IsPlaying(entry.second)) continue;
    mixer_.SetPitch(entry.second, source->pitch);
    mixer_.SetVolume(entry.second, source->volume);
    mixer_.SetLoop(entry.second, source->loop);
    mixer_.SetGroup(entry.second, source->outputAudioMixerGroup);
    *keep++ = entry;
  }
  tracked_.erase(keep, tracked_.end());
}

void AudioSystem::OnEndOfFrame() {
  // Time moves on before reaping, and outside the lock taken below.
  device_->OnFrame(Time::unscaledDeltaTime);
  AudioLock lock(*device_);
  mixer_.Reap();
}

void AudioSystem::OnReset() {
  AudioLock lock(*device_);
  mixer_.StopAll();
  mixer_.Skip(1);  // finish the stop ramps at once: nothing of the last test or scene is heard
  mixer_.Reap();
  tracked_.clear();
}

AudioSystem* AudioSystem::Current() { return current; }
