#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioDevice.h"

// A clip holding one value throughout: levels after the mixer read off directly.
inline std::shared_ptr<const AudioClip> ConstantClip(float value, int samples) {
  return std::make_shared<AudioClip>("constant", std::vector<float>(static_cast<std::size_t>(samples), value), 48000);
}

// The started game's audio system (a headless start puts it on the null device).
inline AudioSystem* NullAudio() {
  AudioSystem* audio = AudioSystem::Current();
  EXPECT_TRUE(audio != nullptr && audio->nullDevice() != nullptr) << "start a HeadlessGame first";
  return audio;
}
