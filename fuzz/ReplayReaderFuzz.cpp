// Feeds arbitrary bytes to the replay reader. Whatever the input, it must either refuse it
// with a reason or give a header and frames that write back to a replay it reads again to
// the very same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/replay/ReplayFormat.h"

namespace {
std::uint64_t Bits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReplayFormat::Contents read;
  std::string error;
  // A small frame limit: runs of plain frames would otherwise make each input slow.
  constexpr std::uint64_t kMaxFrames = 1u << 14;
  if (!ReplayFormat::Decode(bytes, read, error, kMaxFrames)) {
    if (error.empty()) std::abort();
    return 0;
  }
  double previous = 0.0;
  std::string written = ReplayFormat::EncodeStart(read.header);
  if (!read.frames.empty()) written += ReplayFormat::EncodeBlock(0, read.frames, previous);
  written += ReplayFormat::EncodeEnd(read.frames.size());
  ReplayFormat::Contents again;
  if (!ReplayFormat::Decode(written, again, error, kMaxFrames) || !again.complete) std::abort();
  if (again.frames.size() != read.frames.size() || again.header.files != read.header.files ||
      again.header.options != read.header.options || again.header.digestParts != read.header.digestParts) {
    std::abort();
  }
  for (std::size_t i = 0; i < read.frames.size(); ++i) {
    const ReplayFrame& a = read.frames[i];
    const ReplayFrame& b = again.frames[i];
    if (Bits(a.seconds) != Bits(b.seconds) || a.events.size() != b.events.size() || a.ads != b.ads ||
        a.digest != b.digest || a.screenChanged != b.screenChanged) {
      std::abort();
    }
  }
  return 0;
}
