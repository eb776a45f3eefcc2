#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/Input.h"

// The screen as the game saw it at the start of a frame.
struct ReplayScreen {
  int width = 0;
  int height = 0;
  float density = 1.0f;
  bool fullScreen = false;
  ScreenArea safeArea;  // screen pixels
  bool operator==(const ReplayScreen&) const = default;
};

// Everything a replay starts from: who made it (a replay only holds for the same program,
// build, platform and simulation), how the run was started and what the data folder held.
struct ReplayHeader {
  std::uint32_t simulationVersion = 0;
  std::string program;   // the program's version
  std::string build;     // the compiler and the standard library it was built with
  std::string platform;  // operating system and processor
  std::int64_t dataVersion = 0;
  std::vector<std::string> options;  // the command line's run options
  std::uint64_t seed = 0;
  bool headless = false;
  std::string language;
  ReplayScreen screen;
  // Files of the data folder at the start: name and bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // Names of the parts of each world check, in order.
  std::vector<std::string> digestParts;
};

// One thing the frame's input step saw.
struct ReplayEvent {
  enum class Kind : std::uint8_t { Input, FocusLost, Hidden, Shown };
  Kind kind = Kind::Input;
  InputEvent input;  // Kind::Input
};

// One frame: its time step, what came in before it, and what the world looked like after it.
struct ReplayFrame {
  double seconds = 0.0;  // the frame's real time step
  std::vector<ReplayEvent> events;
  bool screenChanged = false;
  ReplayScreen screen;  // when screenChanged
  // Advertisement events delivered during the frame: format * 16 + notice.
  std::vector<std::uint8_t> ads;
  // The world check after the frame (one value per header digestPart); empty on most frames.
  std::vector<std::uint32_t> digest;
};

// The replay file: a header and blocks of about a second of frames, each checked by its own
// CRC-32, then an end mark with the frame count. Numbers are little-endian; counts and
// integers are variable-length.
namespace ReplayFormat {
inline constexpr char kMagic[8] = {'H', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr std::uint16_t kFormatVersion = 1;
// The largest file the reader takes, and the largest header and block.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxHeaderBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 20;
// The most frames a replay holds: over nine hours at 30 frames a second.
inline constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 20;

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

// The file's first bytes: magic, format version, header.
std::string EncodeStart(const ReplayHeader& header);
// One block of frames that follow frame `firstFrame`; `previousSeconds` is the time step of
// the frame before it (0 for the first block) and is updated.
std::string EncodeBlock(std::uint64_t firstFrame, const std::vector<ReplayFrame>& frames, double& previousSeconds);
std::string EncodeEnd(std::uint64_t frameCount);

// What a file read gave.
struct Contents {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  bool complete = false;  // the end mark was found (else the recording was cut short)
};
// Reads a whole file's bytes. False with a one-line reason when it is not a replay, is
// damaged (a block fails its check, a field is out of range), or ends inside its header.
// A file cut short after its header reads as the frames of its whole blocks, complete false.
bool Decode(const std::string& bytes, Contents& out, std::string& error, std::uint64_t maxFrames = kMaxFrames);

// Whether a replay recorded as `recorded` plays the same in the program described by
// `here` (the same simulation, program and data versions, build and platform). False with
// a one-line reason naming what differs and both sides.
bool Playable(const ReplayHeader& recorded, const ReplayHeader& here, std::string& error);
}  // namespace ReplayFormat
