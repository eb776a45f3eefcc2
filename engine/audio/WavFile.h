#pragma once

#include <string>
#include <vector>

// Writes 16-bit PCM WAV files, for listening to clips and mixes outside the game.
class WavFile {
 public:
  // samples are interleaved frames of channels values in [-1, 1]. False when the file
  // cannot be written.
  static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate, int channels);
};
