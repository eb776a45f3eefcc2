/*
 * Checks the replay byte format by encoding recordings and decoding them again. A recording is
 * built in a fixed order: the start made from the header, then blocks of frames, each given the
 * index of its first frame, then an end given the total frame count. One step variable, starting
 * at zero, is handed to successive block calls, so blocks are encoded in playing order. The sample
 * header and frames feed the round trip, the byte edits and the cuts, which compare the result
 * with the originals or their count. The remaining tests cover size, input that is no replay, and
 * which recordings this program agrees to play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/replay/ReplayFormat.h"

namespace {

// Differing values in neighbouring fields let the round trip notice two fields swapped or one
// dropped.
ReplayHeader SampleHeader() {
  ReplayHeader h;
  h.simulationVersion = 3;
  h.program = "1.2.3";
  h.build = "gcc 12 libstdc++";
  h.platform = "linux x86_64";
  h.dataVersion = 2;
  h.options = {"--auto", "--until-stage", "4"};
  // All 64 bits set, so a seed narrowed or cut anywhere on the way would not read back equal.
  h.seed = 0xFFFFFFFFFFFFFFFFull;
  h.language = "ru";
  h.screen = {1280, 720, 2.0f, false, {10.0f, 0.0f, 1260.0f, 700.0f}};
  // The explicit length 3 keeps the zero byte and the b after it; built from the literal alone,
  // the string would end at "a" and the test would not cover binary file contents.
  h.files = {{"saveFile.json", "{\"coins\":5}"}, {"prefs.json", std::string("a\0b", 3)}};
  h.digestParts = {"game time", "body positions", "coins"};
  return h;
}

// Pointer 0 gives an event without the touch flag, any other number sets it, so the flag and the
// number always agree in these samples.
InputEvent Pointer(InputEvent::Kind kind, float x, float y, int pointer = 0) {
  InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.pointer = pointer;
  e.touch = pointer != 0;
  return e;
}

// Frames of every kind: measured steps in whole microseconds and raw ones, repeats and runs
// of plain frames, each event kind, a screen change, advertisement events and checks.
std::vector<ReplayFrame> SampleFrames() {
  std::vector<ReplayFrame> frames;
  // Returns a pointer into the vector, good only until the next call appends and may move the
  // frames; each use below finishes with it before adding another.
  auto plain = [&](double seconds) {
    ReplayFrame f;
    f.seconds = seconds;
    frames.push_back(f);
    return &frames.back();
  };
  plain(1.0 / 30.0);  // not whole microseconds: raw
  // With the frame above these make six equal, eventless frames, which is exactly the first of the
  // two blocks Encode writes.
  for (int i = 0; i < 5; ++i) plain(1.0 / 30.0);
  plain(0.033412)->events = {{ReplayEvent::Kind::Input, Pointer(InputEvent::Kind::PointerDown, 640, 360)}};
  // Pointer 7 makes this a touch, and the fractional and negative coordinates fail if positions
  // are rounded or stored unsigned. The other three events share the frame, so their order is
  // tested too.
  plain(0.033398)->events = {{ReplayEvent::Kind::Input, Pointer(InputEvent::Kind::PointerMove, 10.25f, -3.5f, 7)},
                             {ReplayEvent::Kind::FocusLost, {}},
                             {ReplayEvent::Kind::Hidden, {}},
                             {ReplayEvent::Kind::Shown, {}}};
  InputEvent wheel;
  wheel.kind = InputEvent::Kind::Wheel;
  wheel.wheel = -1.5f;
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;
  key.key = KeyCode::Escape;
  plain(0.05)->events = {{ReplayEvent::Kind::Input, wheel}, {ReplayEvent::Kind::Input, key}};
  ReplayFrame* resized = plain(0.05);
  resized->screenChanged = true;
  resized->screen = {1920, 1080, 1.0f, true, {0.0f, 0.0f, 1920.0f, 1080.0f}};
  plain(0.0)->ads = {0x00, 0x16};
  // Three values, one for each name in the header's digestParts, including the largest 32-bit
  // value and zero.
  plain(0.0)->digest = {0xFFFFFFFFu, 0, 42};
  plain(1e-6);
  return frames;
}

// Gives the bytes of a whole recording, or one without its end when end is false. The 13 sample
// frames split at 13 / 2 = 6, so the blocks hold frames 0 to 5 and 6 to 12.
std::string Encode(const ReplayHeader& h, const std::vector<ReplayFrame>& frames, bool end = true) {
  std::string bytes = ReplayFormat::EncodeStart(h);
  double previous = 0.0;
  // Two blocks, split in the middle of the frames.
  const std::size_t half = frames.size() / 2;
  bytes += ReplayFormat::EncodeBlock(0, {frames.begin(), frames.begin() + static_cast<long>(half)}, previous);
  bytes += ReplayFormat::EncodeBlock(half, {frames.begin() + static_cast<long>(half), frames.end()}, previous);
  if (end) bytes += ReplayFormat::EncodeEnd(frames.size());
  return bytes;
}

// Input fields count only for Input events; for the other kinds the kind is the whole event.
// Floats are compared exactly, since the format must give back the very same values.
bool SameEvent(const ReplayEvent& a, const ReplayEvent& b) {
  if (a.kind != b.kind) return false;
  if (a.kind != ReplayEvent::Kind::Input) return true;
  const InputEvent& x = a.input;
  const InputEvent& y = b.input;
  return x.kind == y.kind && x.position.x == y.position.x && x.position.y == y.position.y && x.button == y.button &&
         x.touch == y.touch && x.wheel == y.wheel && x.key == y.key && x.pointer == y.pointer;
}

// The screen is compared only when the frame says it changed, because otherwise its contents carry
// no meaning for the replay.
bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
  if (a.seconds != b.seconds || a.events.size() != b.events.size() || a.screenChanged != b.screenChanged ||
      a.ads != b.ads || a.digest != b.digest) {
    return false;
  }
  if (a.screenChanged && !(a.screen == b.screen)) return false;
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    if (!SameEvent(a.events[i], b.events[i])) return false;
  }
  return true;
}

}  // namespace

TEST(ReplayFormat, EveryFieldReadsBackAsItWasWritten) {
  const ReplayHeader h = SampleHeader();
  const std::vector<ReplayFrame> frames = SampleFrames();
  ReplayFormat::Contents read;
  std::string error;
  ASSERT_TRUE(ReplayFormat::Decode(Encode(h, frames), read, error)) << error;
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.header.simulationVersion, h.simulationVersion);
  EXPECT_EQ(read.header.program, h.program);
  EXPECT_EQ(read.header.build, h.build);
  EXPECT_EQ(read.header.platform, h.platform);
  EXPECT_EQ(read.header.dataVersion, h.dataVersion);
  EXPECT_EQ(read.header.options, h.options);
  EXPECT_EQ(read.header.seed, h.seed);
  EXPECT_EQ(read.header.language, h.language);
  EXPECT_TRUE(read.header.screen == h.screen);
  EXPECT_EQ(read.header.files, h.files);
  EXPECT_EQ(read.header.digestParts, h.digestParts);
  // Stops here on a wrong count, as the loop below indexes both lists by the same number.
  ASSERT_EQ(read.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(SameFrame(read.frames[i], frames[i])) << "frame " << i;
}

// A ten-minute window run at 30 frames a second with a measured step every frame, a touch
// every few seconds and a check every second stays far under 100 KB.
TEST(ReplayFormat, ATenMinuteRunIsSmall) {
  ReplayHeader h = SampleHeader();
  h.files.clear();
  std::string bytes = ReplayFormat::EncodeStart(h);
  double previous = 0.0;
  for (int second = 0; second < 600; ++second) {
    std::vector<ReplayFrame> block(30);
    // Steps range from 33133 to 33532 microseconds. Frame 1 gives 7919 % 400 = 319, so 33333 + 319
    // - 200 = 33452. Neighbouring frames always differ, so the size cannot benefit from repeated
    // steps.
    for (int i = 0; i < 30; ++i) block[i].seconds = (33333 + ((second * 30 + i) * 7919) % 400 - 200) / 1e6;
    if (second % 3 == 0) {
      block[5].events = {{ReplayEvent::Kind::Input, Pointer(InputEvent::Kind::PointerDown, 900, 400)}};
      block[8].events = {{ReplayEvent::Kind::Input, Pointer(InputEvent::Kind::PointerUp, 902, 401)}};
    }
    block[29].digest = {0x12345678u, 0x9ABCDEF0u, 1234};
    bytes += ReplayFormat::EncodeBlock(static_cast<std::uint64_t>(second) * 30, block, previous);
  }
  bytes += ReplayFormat::EncodeEnd(600 * 30);
  // Over 18000 frames this allows about 5.7 bytes a frame, header, touches and checks included.
  EXPECT_LT(bytes.size(), 100u * 1024u);
  ReplayFormat::Contents read;
  std::string error;
  ASSERT_TRUE(ReplayFormat::Decode(bytes, read, error)) << error;
  EXPECT_EQ(read.frames.size(), 18000u);
}

// Any one byte changed anywhere is refused with a reason, or reads as a recording cut short
// (a length that now runs past the end) whose frames are the original's up to the cut: it
// stops where the change is, never plays something else.
TEST(ReplayFormat, AnyOneByteEditIsRefusedOrCutsTheReplayShort) {
  const std::vector<ReplayFrame> frames = SampleFrames();
  const std::string bytes = Encode(SampleHeader(), frames);
  // Flips the lowest bit, the highest bit, or all eight; no mask is zero, so each edit really
  // changes the byte.
  for (const unsigned char change : {0x01, 0x80, 0xFF}) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      std::string edited = bytes;
      edited[at] = static_cast<char>(static_cast<unsigned char>(edited[at]) ^ change);
      ReplayFormat::Contents read;
      std::string error;
      if (!ReplayFormat::Decode(edited, read, error)) {
        EXPECT_FALSE(error.empty()) << "byte " << at;
        continue;
      }
      EXPECT_FALSE(read.complete) << "byte " << at << " changed and the replay still reads as whole";
      // Must stop the test when it fails, or the loop below would read past the original frames.
      ASSERT_LE(read.frames.size(), frames.size()) << "byte " << at;
      for (std::size_t i = 0; i < read.frames.size(); ++i) {
        EXPECT_TRUE(SameFrame(read.frames[i], frames[i])) << "byte " << at << ", frame " << i;
      }
    }
  }
}

// A file cut at any length never reads past its end: inside the header it is refused, after
// it the whole blocks before the cut are the frames, and only the whole file is complete.
TEST(ReplayFormat, ACutFileKeepsItsWholeBlocks) {
  const std::vector<ReplayFrame> frames = SampleFrames();
  const std::string bytes = Encode(SampleHeader(), frames);
  // The shortest length that decodes: a cut exactly here is accepted with no frames.
  const std::size_t headerEnd = ReplayFormat::EncodeStart(SampleHeader()).size();
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    ReplayFormat::Contents read;
    std::string error;
    const bool ok = ReplayFormat::Decode(bytes.substr(0, size), read, error);
    EXPECT_EQ(ok, size >= headerEnd) << size << ": " << error;
    EXPECT_FALSE(read.complete) << size;
    // The only counts allowed are 0, 6 and 13. All 13 can be present while the recording is still
    // incomplete, when the cut falls inside the end.
    EXPECT_TRUE(read.frames.empty() || read.frames.size() == frames.size() / 2 || read.frames.size() == frames.size())
        << size;
  }
}

TEST(ReplayFormat, WhatIsNotAReplayIsNamed) {
  struct Case {
    std::string bytes;
    const char* says;
  };
  std::string otherFormat = ReplayFormat::EncodeStart(SampleHeader());
  // The error must quote the number written here, which shows that the format is read from this
  // byte and reported.
  otherFormat[8] = 9;
  const std::vector<Case> cases = {
      {"", "not a replay"},
      {"{\"coins\": 5}", "not a replay"},
      {otherFormat, "format 9"},
  };
  for (const Case& c : cases) {
    ReplayFormat::Contents read;
    std::string error;
    EXPECT_FALSE(ReplayFormat::Decode(c.bytes, read, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ReplayFormat, AReplayOfAnotherVersionBuildOrPlatformIsNotPlayable) {
  struct Case {
    const char* differs;
    void (*change)(ReplayHeader&);
  };
  const std::vector<Case> cases = {
      {"another simulation", [](ReplayHeader& h) { ++h.simulationVersion; }},
      {"another version of the program", [](ReplayHeader& h) { h.program = "1.2.4"; }},
      {"another version of the game data", [](ReplayHeader& h) { h.dataVersion = 3; }},
      {"another build", [](ReplayHeader& h) { h.build = "clang 14 libc++"; }},
      {"another platform", [](ReplayHeader& h) { h.platform = "web wasm32"; }},
  };
  const ReplayHeader here = SampleHeader();
  std::string error;
  EXPECT_TRUE(ReplayFormat::Playable(here, here, error)) << error;
  for (const Case& c : cases) {
    // Starts from a fresh copy so that exactly one field differs in each case.
    ReplayHeader recorded = here;
    c.change(recorded);
    // Text left from the case before could otherwise satisfy the searches below.
    error.clear();
    EXPECT_FALSE(ReplayFormat::Playable(recorded, here, error)) << c.differs;
    EXPECT_NE(error.find(c.differs), std::string::npos) << error;
    // The message names the running program's version, not the recording's: it says 1.2.3 even
    // where the recording was changed to 1.2.4.
    EXPECT_NE(error.find("this is version 1.2.3"), std::string::npos) << error;
  }
}
