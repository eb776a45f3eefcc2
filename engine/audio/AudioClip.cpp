/*
 * Stores samples with a frequency that is forced positive, so length() can divide by it: 24000
 * samples at 48000 last 0.5 seconds.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency > 0 ? frequency : 48000) {}

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(frequency_); }

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}
