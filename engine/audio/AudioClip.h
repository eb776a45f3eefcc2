#pragma once

#include <string>
#include <vector>

// A mono sound held in memory as float samples in [-1, 1]. Immutable once made; shared
// between the cache and every voice that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency);

  const std::string& name() const { return name_; }
  // Sample frames per second.
  int frequency() const { return frequency_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  // Seconds at normal speed (pitch 1).
  float length() const;
  const std::vector<float>& data() const { return samples_; }
  // Largest absolute sample value (1 = 0 dBFS).
  float Peak() const;

 private:
  std::string name_;
  std::vector<float> samples_;
  int frequency_;
};
