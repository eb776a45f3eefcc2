#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class AudioClip;

// Makes clips from a JSON description of layers (noise bursts through filters, tones with
// pitch glides, vowel-like voices, clicks, crackle), each with its own envelope, mixed
// and normalised to a peak level. The format is described in assets/Audio/Sounds/README.md.
// The same description always gives the same samples.
class ClipSynthesizer {
 public:
  static constexpr int kSampleRate = 48000;
  // Longest clip a description may ask for, in seconds.
  static constexpr double kMaxSeconds = 10.0;
  // Each layer holds up to kMaxSeconds of samples while the clip is mixed.
  static constexpr std::size_t kMaxLayers = 64;

  // On a bad description: null and the reason (naming the layer and field) in error.
  static std::shared_ptr<AudioClip> Build(std::string_view jsonText, const std::string& name, std::string& error);
};
