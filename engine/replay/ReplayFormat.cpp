/*
 * Turns a recorded run into the bytes of a replay file and back, and decides whether a recording
 * fits the running program. Encoding goes through Writer: EncodeStart makes the header, then
 * EncodeBlock and EncodeEnd wrap their payloads with Section, and the strings are joined in that
 * order. Decode walks the same layout with one Reader over the file and another over a payload
 * once its CRC has matched. Time steps are stored against the frame before, so the encoder's
 * previousSeconds and the decoder's DecodeState must move in step across blocks. A writing
 * function and its reading counterpart must change together.
 */
#include "engine/replay/ReplayFormat.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace ReplayFormat {
namespace {

constexpr char kBlockTag = 'B';
constexpr char kEndTag = 'E';

// The frame's first byte: how its time step is written (low two bits) and what follows.
constexpr std::uint8_t kSecondsSame = 0;    // as the frame before
constexpr std::uint8_t kSecondsDelta = 1;   // whole microseconds, as a change from the frame before
constexpr std::uint8_t kSecondsMicros = 2;  // whole microseconds
constexpr std::uint8_t kSecondsRaw = 3;     // the double's bits
constexpr std::uint8_t kHasEvents = 1 << 2;
constexpr std::uint8_t kHasScreen = 1 << 3;
constexpr std::uint8_t kHasAds = 1 << 4;
constexpr std::uint8_t kHasDigest = 1 << 5;
// Lies outside kKnownBits on purpose: Decode matches this tag as a whole byte, and the bit
// combined with another one makes DecodeFrame fail.
constexpr std::uint8_t kPlainRun = 1 << 6;  // alone: a count of frames like the one before, with nothing else
constexpr std::uint8_t kKnownBits = 0x3F;

// Event kinds past the input's own.
constexpr std::uint8_t kFocusLost = 16;
constexpr std::uint8_t kHidden = 17;
constexpr std::uint8_t kShown = 18;
// Shares the event's flags byte with the button (low two bits) and touch (bit 2). A touch with
// button 0 at a whole-pixel position gives 4 + 8 = 12.
constexpr std::uint8_t kPositionInts = 1 << 3;

constexpr double kMaxMicros = 1e12;  // eleven and a half days: a longer frame is written raw

// The table for the reflected CRC-32 polynomial, one entry per byte value. It is built on the
// first call and shared afterwards; a local static is initialised once even when threads race to
// it.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

// Appends values to `out` byte by byte, so the result is little-endian whatever the processor.
// Nothing marks a value's type or name in the output: Reader has to ask for the same kinds in the
// same order.
class Writer {
 public:
  void Byte(std::uint8_t b) { out.push_back(static_cast<char>(b)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U16(std::uint16_t v) {
    Byte(static_cast<std::uint8_t>(v));
    Byte(static_cast<std::uint8_t>(v >> 8));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
  // 0x02: its low seven bits 0x2C plus 0x80, then 300 >> 7 = 2. Values below 128 take one byte.
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Without it, -1 would take ten bytes.
  void Signed(std::int64_t v) { Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  // Copies the bit pattern rather than converting the number, so the value comes back exactly.
  void F32(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void F64(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
  }
  void Text(const std::string& s) {
    Var(s.size());
    out += s;
  }
  std::string out;
};

// Reads what Writer wrote, from memory it does not own and that must outlive it. Failure is
// sticky: after the first one the reads give zeros or empty strings, so callers may read several
// fields and test ok() once, before trusting them.
class Reader {
 public:
  Reader(const char* data, std::size_t size) : at_(data), end_(data + size) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == end_; }
  std::size_t Left() const { return static_cast<std::size_t>(end_ - at_); }
  std::uint8_t Byte() {
    if (at_ == end_) return Fail();
    return static_cast<std::uint8_t>(*at_++);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
  }
  // The low byte is read in its own statement because the operands of | have no fixed order of
  // evaluation; two reads in one expression could swap the bytes.
  std::uint16_t U16() {
    const std::uint16_t lo = Byte();
    return static_cast<std::uint16_t>(lo | (Byte() << 8));
  }
  // The inverse of Writer::Var. Ten bytes cover 64 bits, so a tenth byte that still announces
  // another one is a failure. Zero comes back on failure, which only ok() tells apart from a
  // stored zero.
  std::uint64_t Var() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      if (!ok_) return 0;
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    return Fail();
  }
  // Undoes the folding: the lowest bit chooses between XOR with 0 and with -1. A stored 3 gives 1
  // ^ -1 = -2.
  std::int64_t Signed() {
    const std::uint64_t v = Var();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  float F32() {
    const std::uint32_t bits = U32();
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double F64() {
    const std::uint64_t lo = U32();
    const std::uint64_t bits = lo | (static_cast<std::uint64_t>(U32()) << 32);
    double d = 0.0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // The length is checked against the bytes left and the caller's limit before the string is made,
  // so a damaged length cannot cause a huge allocation or a read past the end.
  std::string Text(std::size_t maxBytes) {
    const std::uint64_t n = Var();
    if (!ok_ || n > Left() || n > maxBytes) {
      Fail();
      return {};
    }
    std::string s(at_, static_cast<std::size_t>(n));
    at_ += n;
    return s;
  }
  // A count of items of at least one byte each: more than the bytes left is damage.
  std::size_t Count() {
    const std::uint64_t n = Var();
    if (n > Left()) return static_cast<std::size_t>(Fail());
    return static_cast<std::size_t>(n);
  }
  // Jumping to the end makes the following reads fail too, which ends loops early. The returned 0
  // lets readers give up in one expression: `return r.Fail() != 0` is false. AtEnd() is also true
  // after a failure, so it proves nothing without ok().
  std::uint8_t Fail() {
    ok_ = false;
    at_ = end_;
    return 0;
  }

 private:
  const char* at_;
  const char* end_;
  bool ok_ = true;
};

// Whole microseconds that give back exactly `seconds`, or -1.
std::int64_t WholeMicros(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxMicros / 1e6) return -1;
  const double micros = std::round(seconds * 1e6);
  if (micros / 1e6 != seconds) return -1;
  return static_cast<std::int64_t>(micros);
}

// For comparing steps by bit pattern, where 0.0 and -0.0 differ although == calls them equal.
std::uint64_t Bits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Whether a coordinate survives the trip through an integer unchanged. Negative zero is refused
// because an integer has no sign for it, and the bound keeps the value inside the range ReadEvent
// accepts.
bool WholeFloat(float f) {
  return std::isfinite(f) && std::fabs(f) < 1e9f && std::nearbyint(f) == f && !(f == 0.0f && std::signbit(f));
}

void WriteScreen(Writer& w, const ReplayScreen& s) {
  w.Var(static_cast<std::uint32_t>(s.width));
  w.Var(static_cast<std::uint32_t>(s.height));
  w.F32(s.density);
  w.Byte(s.fullScreen ? 1 : 0);
  w.F32(s.safeArea.x);
  w.F32(s.safeArea.y);
  w.F32(s.safeArea.width);
  w.F32(s.safeArea.height);
}

// A failed read yields 0, so a cut-off width or height is caught by the same test as a stored
// zero. The limit of 100000 also keeps the conversion to int in range.
bool ReadScreen(Reader& r, ReplayScreen& s) {
  const std::uint64_t width = r.Var();
  const std::uint64_t height = r.Var();
  if (width == 0 || height == 0 || width > 100000 || height > 100000) return r.Fail() != 0;
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  s.density = r.F32();
  const std::uint8_t full = r.Byte();
  s.fullScreen = full == 1;
  s.safeArea.x = r.F32();
  s.safeArea.y = r.F32();
  s.safeArea.width = r.F32();
  s.safeArea.height = r.F32();
  // The fields are tested together after the last read. NaN would slip through a plain `density <=
  // 0` test, hence the finite checks and the negated comparison.
  if (full > 1 || !std::isfinite(s.density) || !(s.density > 0.0f) || !std::isfinite(s.safeArea.x) ||
      !std::isfinite(s.safeArea.y) || !std::isfinite(s.safeArea.width) || !std::isfinite(s.safeArea.height)) {
    return r.Fail() != 0;
  }
  return r.ok();
}

bool IsPointer(InputEvent::Kind kind) {
  return kind == InputEvent::Kind::PointerMove || kind == InputEvent::Kind::PointerDown ||
         kind == InputEvent::Kind::PointerUp;
}

// Focus and visibility events are a single byte. An input event is its kind, a flags byte, the
// pointer and then one body chosen by the kind: a position, a wheel amount or a key. ReadEvent
// picks the body by the same tests.
void WriteEvent(Writer& w, const ReplayEvent& e) {
  switch (e.kind) {
    case ReplayEvent::Kind::FocusLost:
      w.Byte(kFocusLost);
      return;
    case ReplayEvent::Kind::Hidden:
      w.Byte(kHidden);
      return;
    case ReplayEvent::Kind::Shown:
      w.Byte(kShown);
      return;
    case ReplayEvent::Kind::Input:
      break;
  }
  const InputEvent& in = e.input;
  w.Byte(static_cast<std::uint8_t>(in.kind));
  // Both coordinates must be whole, since one flag covers the pair. Small whole pixels then take
  // one to three bytes each instead of four.
  const bool ints = WholeFloat(in.position.x) && WholeFloat(in.position.y);
  w.Byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(in.button) | (in.touch ? 4 : 0) |
                                   (ints ? kPositionInts : 0)));
  w.Signed(in.pointer);
  if (IsPointer(in.kind)) {
    if (ints) {
      w.Signed(static_cast<std::int64_t>(in.position.x));
      w.Signed(static_cast<std::int64_t>(in.position.y));
    } else {
      w.F32(in.position.x);
      w.F32(in.position.y);
    }
  } else if (in.kind == InputEvent::Kind::Wheel) {
    w.F32(in.wheel);
  } else {
    w.Byte(static_cast<std::uint8_t>(in.key));
  }
}

// Expects a freshly made event: fields that the kind does not carry keep their defaults. Each enum
// value is range-checked before its cast, so a damaged byte does not become an unnamed kind,
// button or key.
bool ReadEvent(Reader& r, ReplayEvent& e) {
  const std::uint8_t kind = r.Byte();
  if (kind == kFocusLost || kind == kHidden || kind == kShown) {
    e.kind = kind == kFocusLost ? ReplayEvent::Kind::FocusLost
             : kind == kHidden  ? ReplayEvent::Kind::Hidden
                                : ReplayEvent::Kind::Shown;
    return r.ok();
  }
  if (kind > static_cast<std::uint8_t>(InputEvent::Kind::KeyUp)) return r.Fail() != 0;
  e.kind = ReplayEvent::Kind::Input;
  InputEvent& in = e.input;
  in.kind = static_cast<InputEvent::Kind>(kind);
  const std::uint8_t flags = r.Byte();
  // Two bits can hold 3, but the highest button accepted is 2. Bits above the low four have no
  // meaning in this format and are refused.
  if ((flags & 3) > 2 || (flags & ~0x0F) != 0) return r.Fail() != 0;
  in.button = static_cast<PointerButton>(flags & 3);
  in.touch = (flags & 4) != 0;
  const std::int64_t pointer = r.Signed();
  if (pointer < 0 || pointer > 1000000) return r.Fail() != 0;
  in.pointer = static_cast<int>(pointer);
  if (IsPointer(in.kind)) {
    if ((flags & kPositionInts) != 0) {
      const std::int64_t x = r.Signed();
      const std::int64_t y = r.Signed();
      if (x < -1000000000 || x > 1000000000 || y < -1000000000 || y > 1000000000) return r.Fail() != 0;
      in.position = {static_cast<float>(x), static_cast<float>(y)};
    } else {
      in.position.x = r.F32();
      in.position.y = r.F32();
    }
  } else if (in.kind == InputEvent::Kind::Wheel) {
    in.wheel = r.F32();
  } else {
    const std::uint8_t key = r.Byte();
    if (key == 0 || key >= static_cast<std::uint8_t>(KeyCode::Count)) return r.Fail() != 0;
    in.key = static_cast<KeyCode>(key);
  }
  return r.ok();
}

// Wraps a payload as a checked section: tag, length, payload, CRC-32 of the payload.
std::string Section(char tag, const std::string& payload) {
  Writer w;
  w.Byte(static_cast<std::uint8_t>(tag));
  w.U32(static_cast<std::uint32_t>(payload.size()));
  w.out += payload;
  w.U32(Crc32(payload.data(), payload.size()));
  return w.out;
}

// Reads the fields in the order EncodeStart writes them, into an empty header, since the lists are
// appended to. Each count has its own ceiling, and the loops also stop at the first failed read.
// Bytes left over after the last field count as damage.
bool DecodeHeader(Reader& r, ReplayHeader& h) {
  const std::uint64_t simulation = r.Var();
  if (simulation > std::numeric_limits<std::uint32_t>::max()) return r.Fail() != 0;
  h.simulationVersion = static_cast<std::uint32_t>(simulation);
  h.program = r.Text(256);
  h.build = r.Text(256);
  h.platform = r.Text(256);
  h.dataVersion = r.Signed();
  const std::size_t options = r.Count();
  if (options > 4096) return r.Fail() != 0;
  for (std::size_t i = 0; i < options && r.ok(); ++i) h.options.push_back(r.Text(4096));
  h.seed = r.Var();
  const std::uint8_t headless = r.Byte();
  if (headless > 1) return r.Fail() != 0;
  h.headless = headless == 1;
  h.language = r.Text(64);
  if (!ReadScreen(r, h.screen)) return false;
  const std::size_t files = r.Count();
  if (files > 64) return r.Fail() != 0;
  for (std::size_t i = 0; i < files && r.ok(); ++i) {
    std::string name = r.Text(256);
    std::string bytes = r.Text(kMaxHeaderBytes);
    // A bare file name: a replay never writes outside the folder it is played in.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == ".." || name.find('\0') != std::string::npos) {
      return r.Fail() != 0;
    }
    h.files.emplace_back(std::move(name), std::move(bytes));
  }
  const std::size_t parts = r.Count();
  if (parts == 0 || parts > 32) return r.Fail() != 0;
  for (std::size_t i = 0; i < parts && r.ok(); ++i) h.digestParts.push_back(r.Text(64));
  return r.ok() && r.AtEnd();
}

// The time step of the last decoded frame, in both forms. Decode keeps one for the whole file,
// because a block's first frame may be stored as a change from the last frame of the block before.
struct DecodeState {
  double previousSeconds = 0.0;
  std::int64_t previousMicros = 0;
};

// Reads the rest of a frame whose tag byte the caller has taken. The parts follow in fixed order:
// time step, events, screen, advertisements, digest. False leaves the reader failed, and `state`
// may already have moved on, so decoding cannot resume after it.
bool DecodeFrame(Reader& r, std::uint8_t tag, const ReplayHeader& header, DecodeState& state, ReplayFrame& frame) {
  if ((tag & ~kKnownBits) != 0) return r.Fail() != 0;
  double seconds = state.previousSeconds;
  switch (tag & 3) {
    case kSecondsSame:
      break;
    case kSecondsDelta:
    case kSecondsMicros: {
      const std::int64_t micros =
          (tag & 3) == kSecondsDelta ? state.previousMicros + r.Signed() : static_cast<std::int64_t>(r.Var());
      if (micros < 0 || static_cast<double>(micros) > kMaxMicros) return r.Fail() != 0;
      state.previousMicros = micros;
      seconds = static_cast<double>(micros) / 1e6;
      break;
    }
    default:
      seconds = r.F64();
      if (!std::isfinite(seconds) || seconds < 0.0) return r.Fail() != 0;
      // A raw step normally has no whole microseconds, so the base for the next change becomes 0.
      // EncodeBlock does the same after a raw step; if the two disagreed, the following steps
      // would come out wrong.
      state.previousMicros = std::max<std::int64_t>(WholeMicros(seconds), 0);
      break;
  }
  state.previousSeconds = seconds;
  frame.seconds = seconds;
  if ((tag & kHasEvents) != 0) {
    const std::size_t n = r.Count();
    if (n == 0) return r.Fail() != 0;
    // Count() has bounded n by the bytes left in the block, so this allocation stays in proportion
    // to the file.
    frame.events.resize(n);
    for (ReplayEvent& e : frame.events) {
      if (!ReadEvent(r, e)) return false;
    }
  }
  if ((tag & kHasScreen) != 0) {
    frame.screenChanged = true;
    if (!ReadScreen(r, frame.screen)) return false;
  }
  if ((tag & kHasAds) != 0) {
    const std::size_t n = r.Count();
    if (n == 0) return r.Fail() != 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t ad = r.Byte();
      // The high four bits are the format, 0 to 2, and the low four the notice, 0 to 9: 18 is
      // format 1 with notice 2.
      if ((ad >> 4) > 2 || (ad & 15) >= 10) return r.Fail() != 0;
      frame.ads.push_back(ad);
    }
  }
  if ((tag & kHasDigest) != 0) {
    const std::size_t n = r.Count();
    // One value per part named in the header, so that a value's index finds its name.
    if (n != header.digestParts.size()) return r.Fail() != 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t v = r.Var();
      if (v > std::numeric_limits<std::uint32_t>::max()) return r.Fail() != 0;
      frame.digest.push_back(static_cast<std::uint32_t>(v));
    }
  }
  return r.ok();
}

}  // namespace

// The inversions on entry and exit cancel between calls, so passing an earlier result as `crc`
// continues it: the CRC of "ab" equals that of "b" started from the CRC of "a". With size 0 it
// returns `crc` unchanged.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc) {
  const auto& table = CrcTable();
  const auto* p = static_cast<const std::uint8_t*>(data);
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Lays out magic, format version, body length, body and the body's CRC. Unlike a Section it has no
// tag, and the version sits outside the body so that a reader can refuse another format before
// parsing fields it may not know.
std::string EncodeStart(const ReplayHeader& h) {
  Writer body;
  body.Var(h.simulationVersion);
  body.Text(h.program);
  body.Text(h.build);
  body.Text(h.platform);
  body.Signed(h.dataVersion);
  body.Var(h.options.size());
  for (const std::string& o : h.options) body.Text(o);
  body.Var(h.seed);
  body.Byte(h.headless ? 1 : 0);
  body.Text(h.language);
  WriteScreen(body, h.screen);
  body.Var(h.files.size());
  for (const auto& [name, bytes] : h.files) {
    body.Text(name);
    body.Text(bytes);
  }
  body.Var(h.digestParts.size());
  for (const std::string& part : h.digestParts) body.Text(part);

  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.U16(kFormatVersion);
  w.U32(static_cast<std::uint32_t>(body.out.size()));
  w.out += body.out;
  w.U32(Crc32(body.out.data(), body.out.size()));
  return w.out;
}

// Blocks must be made in order, with the same previousSeconds variable handed from call to call
// and firstFrame equal to the number of frames already encoded. Decode refuses a block without
// frames or with a payload above kMaxBlockBytes, so the caller has to keep blocks within that.
std::string EncodeBlock(std::uint64_t firstFrame, const std::vector<ReplayFrame>& frames, double& previousSeconds) {
  Writer w;
  w.Var(firstFrame);
  w.Var(frames.size());
  // -1 when the last block ended on a raw step. The first whole-microsecond step is then written
  // in full, needing no base.
  std::int64_t previousMicros = WholeMicros(previousSeconds);
  std::size_t plain = 0;  // frames like the one before, not yet written
  // Must run before another tag is written, or the waiting frames would land after a later one. A
  // lone plain frame is one byte, while a run is a tag and a count: 30 of them take two bytes.
  auto flushPlain = [&] {
    if (plain == 1) {
      w.Byte(kSecondsSame);
    } else if (plain > 1) {
      w.Byte(kPlainRun);
      w.Var(plain);
    }
    plain = 0;
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const ReplayFrame& f = frames[i];
    // The very first frame of a recording has none before it, so it is never "same", even with a
    // step of 0. Decode rejects a file that begins otherwise.
    const bool same = Bits(f.seconds) == Bits(previousSeconds) && (firstFrame + i) > 0;
    const bool bare = f.events.empty() && !f.screenChanged && f.ads.empty() && f.digest.empty();
    if (same && bare) {
      ++plain;
      continue;
    }
    flushPlain();
    std::uint8_t tag = 0;
    const std::int64_t micros = WholeMicros(f.seconds);
    if (same) {
      tag = kSecondsSame;
    } else if (micros >= 0 && previousMicros >= 0) {
      tag = kSecondsDelta;
    } else if (micros >= 0) {
      tag = kSecondsMicros;
    } else {
      tag = kSecondsRaw;
    }
    if (!f.events.empty()) tag |= kHasEvents;
    if (f.screenChanged) tag |= kHasScreen;
    if (!f.ads.empty()) tag |= kHasAds;
    if (!f.digest.empty()) tag |= kHasDigest;
    w.Byte(tag);
    switch (tag & 3) {
      case kSecondsDelta:
        w.Signed(micros - previousMicros);
        break;
      case kSecondsMicros:
        w.Var(static_cast<std::uint64_t>(micros));
        break;
      case kSecondsRaw:
        w.F64(f.seconds);
        break;
      default:
        break;
    }
    if (!same) {
      // The reader's idea of the previous whole microseconds after a raw step.
      previousMicros = micros >= 0 ? micros : 0;
      if ((tag & 3) == kSecondsRaw) previousMicros = std::max<std::int64_t>(WholeMicros(f.seconds), 0);
    }
    previousSeconds = f.seconds;
    if (!f.events.empty()) {
      w.Var(f.events.size());
      for (const ReplayEvent& e : f.events) WriteEvent(w, e);
    }
    if (f.screenChanged) WriteScreen(w, f.screen);
    if (!f.ads.empty()) {
      w.Var(f.ads.size());
      for (std::uint8_t ad : f.ads) w.Byte(ad);
    }
    if (!f.digest.empty()) {
      w.Var(f.digest.size());
      for (std::uint32_t v : f.digest) w.Var(v);
    }
  }
  flushPlain();
  return Section(kBlockTag, w.out);
}

std::string EncodeEnd(std::uint64_t frameCount) {
  Writer w;
  w.Var(frameCount);
  return Section(kEndTag, w.out);
}

// `out` is cleared first and filled along the way, so after a false return it may hold the header
// and the frames read before the damage.
bool Decode(const std::string& bytes, Contents& out, std::string& error, std::uint64_t maxFrames) {
  out = Contents{};
  Reader r(bytes.data(), bytes.size());
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "it is not a replay (it does not start as one)";
    return false;
  }
  for (std::size_t i = 0; i < sizeof kMagic; ++i) r.Byte();
  const std::uint16_t format = r.U16();
  if (!r.ok()) {
    error = "it ends inside its header";
    return false;
  }
  if (format != kFormatVersion) {
    error = "it is a replay of format " + std::to_string(format) + "; this program reads format " +
            std::to_string(kFormatVersion);
    return false;
  }
  const std::uint32_t headerBytes = r.U32();
  // The subtraction is unsigned, so the length is compared first to keep it from wrapping. The 4
  // is the CRC after the body.
  if (!r.ok() || headerBytes > r.Left() || r.Left() - headerBytes < 4) {
    error = "it ends inside its header";
    return false;
  }
  if (headerBytes > kMaxHeaderBytes) {
    error = "its header is larger than a replay's can be";
    return false;
  }
  const char* headerAt = bytes.data() + (bytes.size() - r.Left());
  for (std::uint32_t i = 0; i < headerBytes; ++i) r.Byte();
  if (r.U32() != Crc32(headerAt, headerBytes)) {
    error = "its header is damaged (it fails its check)";
    return false;
  }
  {
    Reader h(headerAt, headerBytes);
    if (!DecodeHeader(h, out.header)) {
      error = "its header is damaged (a field is out of range)";
      return false;
    }
  }

  DecodeState state;
  while (!r.AtEnd()) {
    const std::size_t sectionAt = bytes.size() - r.Left();
    const std::uint8_t tag = r.Byte();
    const std::uint32_t length = r.U32();
    const std::string at = "at frame " + std::to_string(out.frames.size() + 1);
    // Covers a partial tag or length as well as a payload or CRC that is not all there. The
    // unfinished block is dropped whole, and `complete` stays false.
    if (!r.ok() || length > r.Left() || r.Left() - length < 4) return true;  // cut short: the frames so far
    if ((tag != kBlockTag && tag != kEndTag) || length > kMaxBlockBytes) {
      error = "it is damaged " + at + " (byte " + std::to_string(sectionAt) + " starts no block)";
      return false;
    }
    const char* payload = bytes.data() + (bytes.size() - r.Left());
    for (std::uint32_t i = 0; i < length; ++i) r.Byte();
    if (r.U32() != Crc32(payload, length)) {
      error = "it is damaged " + at + " (the block at byte " + std::to_string(sectionAt) + " fails its check)";
      return false;
    }
    Reader b(payload, length);
    if (tag == kEndTag) {
      const std::uint64_t count = b.Var();
      // The end mark must agree with the frames read and be the last thing in the file.
      if (!b.ok() || !b.AtEnd() || count != out.frames.size() || !r.AtEnd()) {
        error = "it is damaged " + at + " (its end does not match its frames)";
        return false;
      }
      out.complete = true;
      return true;
    }
    const std::uint64_t first = b.Var();
    const std::uint64_t count = b.Var();
    // Blocks carry their first frame's index, so a lost, repeated or swapped one shows up here.
    // The subtraction cannot wrap, as this same test keeps the total within maxFrames.
    if (!b.ok() || first != out.frames.size() || count == 0 || count > maxFrames - out.frames.size()) {
      error = "it is damaged " + at + " (a block out of order or too long)";
      return false;
    }
    const std::size_t blockStart = out.frames.size();
    while (out.frames.size() - blockStart < count) {
      const std::uint8_t frameTag = b.Byte();
      if (!b.ok()) break;
      if (frameTag == kPlainRun) {
        const std::uint64_t n = b.Var();
        // A few bytes can stand for a great many frames, so the run is held to what the block's
        // count still allows. It also needs a frame before it to repeat, and a run of one is not
        // something the encoder writes.
        if (!b.ok() || n < 2 || n > count - (out.frames.size() - blockStart) || out.frames.empty()) {
          b.Fail();
          break;
        }
        ReplayFrame plain;
        plain.seconds = state.previousSeconds;
        out.frames.insert(out.frames.end(), static_cast<std::size_t>(n), plain);
        continue;
      }
      if ((frameTag & 3) == kSecondsSame && out.frames.empty()) {
        b.Fail();
        break;
      }
      ReplayFrame frame;
      if (!DecodeFrame(b, frameTag, out.header, state, frame)) break;
      out.frames.push_back(std::move(frame));
    }
    // Failures inside the loop only break out of it and are reported here. Bytes left after the
    // last announced frame are damage too.
    if (!b.ok() || !b.AtEnd()) {
      error =
          "it is damaged " + at + " (a frame of the block at byte " + std::to_string(sectionAt) + " cannot be read)";
      return false;
    }
  }
  return true;
}

// Compares the fields that decide whether the same input gives the same run. Seed, options, screen
// and files are left out, since they describe the run and not the program. `error` is untouched on
// success.
bool Playable(const ReplayHeader& recorded, const ReplayHeader& here, std::string& error) {
  const auto describe = [](const ReplayHeader& h) {
    return "version " + h.program + ", simulation " + std::to_string(h.simulationVersion) + ", data " +
           std::to_string(h.dataVersion) + ", " + h.build + ", " + h.platform;
  };
  // The first difference in this order is the one named; the message still lists both sides in
  // full.
  const char* differs = recorded.simulationVersion != here.simulationVersion ? "simulation"
                        : recorded.program != here.program                   ? "version of the program"
                        : recorded.dataVersion != here.dataVersion           ? "version of the game data"
                        : recorded.build != here.build                       ? "build"
                        : recorded.platform != here.platform                 ? "platform"
                                                                             : nullptr;
  if (differs == nullptr) return true;
  error = std::string("it was recorded with another ") + differs + " (" + describe(recorded) + "; this is " +
          describe(here) + ") and would not play the same";
  return false;
}

}  // namespace ReplayFormat
