/*
 * Builds the whole WAV file in memory, then hands it to FileAccess in one call. The helpers append
 * integers low byte first, as RIFF requires, whatever the host's byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/io/FileAccess.h"

namespace {
void Put32(std::string& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                     static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  out.append(b, 4);
}
void Put16(std::string& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.append(b, 2);
}
}  // namespace

bool WavFile::Write(const std::string& path, const std::vector<float>& samples, int sampleRate, int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out.append("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count: 200
  // samples give 400 data bytes and 436 here.
  Put32(out, 36 + dataBytes);
  out.append("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out.append("data", 4);
  Put32(out, dataBytes);
  for (float s : samples) {
    // Non-finite values become silence before the clamp, which would let NaN through to lround.
    // Full scale maps to 32767 and -32767.
    const float c = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  std::string error;
  return FileAccess::WriteAtomic(path, out.data(), out.size(), error);
}
