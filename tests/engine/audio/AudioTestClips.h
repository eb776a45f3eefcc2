#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/core/Engine.h"

// A clip holding one value throughout: levels after the mixer read off directly.
inline std::shared_ptr<const AudioClip> ConstantClip(float value, int samples) {
  return std::make_shared<AudioClip>("constant", std::vector<float>(static_cast<std::size_t>(samples), value), 48000);
}

// The engine's audio system on the null device: the started game's, or one added here
// for a test without a HeadlessGame.
inline AudioSystem* NullAudio() {
  if (AudioSystem::Current() == nullptr) {
    Engine::AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>()));
  }
  return AudioSystem::Current();
}
