#pragma once

#include <memory>

#include "game/foundation/Sound.h"

class AudioMixerGroup;

// How one sound is played: its mixer group and volume. Looked up by array position, not by Sound.
struct SoundData {
  ::Sound Sound = ::Sound::RifleShot;
  float Volume = 1.0f;  // 0-1
  std::shared_ptr<AudioMixerGroup> MixerGroup;
};
