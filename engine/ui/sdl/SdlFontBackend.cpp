/*
 * Measures and draws UTF-8 text with SDL_ttf, using two typeface files that the constructor finds
 * and reads into memory. Metrics, MeasureWidth, Covers and Draw get their font from Font, which
 * opens a given size, style and outline once and remembers the result, even a failed one. While no
 * usable face is available, measuring falls back on proportions of the pixel size, so layout still
 * gets numbers, and drawing does nothing. Draw renders into a temporary surface and blends that
 * into the caller's RGBA bitmap.
 */
#include "engine/ui/sdl/SdlFontBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"

namespace {
// The whole file in one read; false when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
  // A typeface of the sizes shipped is a few MiB at most; SDL takes sizes as int.
  constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;
  // OpenFromMemory casts the byte count to int; the limit of 67,108,864 bytes keeps that cast from
  // overflowing.
  static_assert(kMaxFontBytes <= static_cast<std::size_t>(std::numeric_limits<int>::max()));
  std::string text;
  std::string error;
  if (FileAccess::ReadFile(path, kMaxFontBytes, text, error) != FileAccess::ReadOutcome::Read) return false;
  bytes.assign(text.begin(), text.end());
  return true;
}

// Opens the typeface held in memory at a pixel size; the bytes must outlive the font.
TTF_Font* OpenFromMemory(const std::vector<unsigned char>& bytes, int pixelSize) {
  // The error text is set here because the callers log TTF_GetError, which would otherwise give
  // the reason of some earlier failure.
  if (bytes.empty()) {
    TTF_SetError("the file is empty");
    return nullptr;
  }
  // The stream refers to the bytes without copying them, which is why they must stay unchanged
  // while the font is open. The argument 1 hands the stream to SDL_ttf, which closes it with the
  // font, or at once if opening fails.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return source != nullptr ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
}

// Folders searched for the typeface, in order; HOLDVANE_FONT_DIR comes first when set. A
// file that is there but is not a typeface is reported and the search goes on. The file
// found is read once and kept: every size is opened from memory.
std::string FindFont(const char* file, std::vector<unsigned char>& bytes) {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("HOLDVANE_FONT_DIR")) dirs.emplace_back(env);
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/TTF");
  dirs.emplace_back("/usr/local/share/fonts");
  for (const auto& d : dirs) {
    std::string path = d + "/" + file;  // returned by a move
    if (!ReadWhole(path, bytes)) continue;
    // A trial opening at an arbitrary size proves that the file is a typeface. Only the bytes are
    // kept; Font opens the sizes really needed.
    if (TTF_Font* font = OpenFromMemory(bytes, 16)) {
      TTF_CloseFont(font);
      return path;
    }
    Console::Warning("Text: " + path + " is not a readable font (" + TTF_GetError() + "); looking further");
  }
  // The last rejected file may still be in the buffer; an empty path must go with empty bytes.
  bytes.clear();
  return {};
}

// Estimates a width without a font. UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte
// letter counts once: one such letter at size 20 gives 1 * 20 * 0.55 = 11 pixels.
int ApproxWidth(std::string_view s, int size) {
  int codepoints = 0;
  for (char c : s) codepoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return static_cast<int>(std::lround(codepoints * size * 0.55f));
}
}  // namespace

std::unique_ptr<FontBackend> CreateDefaultFontBackend() { return std::make_unique<SdlFontBackend>(); }

SdlFontBackend::SdlFontBackend() {
  // initialised_ is set only when this object started the library, so the destructor does not shut
  // down one that was already running.
  if (TTF_WasInit() == 0) {
    if (TTF_Init() != 0) {
      Console::Error(std::string("Text: the font library did not start (") + TTF_GetError() +
                     "); labels are not drawn");
      return;
    }
    initialised_ = true;
  }
  regularPath_ = FindFont("DejaVuSans.ttf", regularBytes_);
  boldPath_ = FindFont("DejaVuSans-Bold.ttf", boldBytes_);
  if (regularPath_.empty()) {
    Console::Error(
        "Text: DejaVuSans.ttf was not found (install fonts-dejavu-core or set HOLDVANE_FONT_DIR); "
        "labels are not drawn");
    return;
  }
  if (boldPath_.empty()) {
    Console::Warning("Text: DejaVuSans-Bold.ttf was not found; bold labels use the regular face");
    // Bold gets its own copy of the regular path and bytes, so Font needs no special case for a
    // missing bold file.
    boldPath_ = regularPath_;
    boldBytes_ = regularBytes_;
  }
  // Set last, once a font has really opened. Covers asks for the same size and style and so finds
  // this one in the cache.
  available_ = Font(32, false, 0) != nullptr;
}

SdlFontBackend::~SdlFontBackend() {
  // Fonts must be closed before TTF_Quit. The byte buffers are members, destroyed after this body,
  // so they outlive the fonts reading from them. Failed openings are in the map as null.
  for (auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  fonts_.clear();
  if (initialised_) TTF_Quit();
}

// The returned font belongs to the cache and must not be closed by the caller; it is null when the
// face could not be opened.
_TTF_Font* SdlFontBackend::Font(int pixelSize, bool bold, int outline) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 64);
  // Bit 0 holds bold, the bits from 1 the outline (at most 64, so seven bits) and those from 16
  // the size. Size 32, outline 2, bold gives 2097152 + 4 + 1 = 2097157. Clamping comes first, so
  // sizes 600 and 512 share one entry.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(pixelSize) << 16) | (static_cast<std::uint64_t>(outline) << 1) | (bold ? 1u : 0u);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  const std::string& path = bold ? boldPath_ : regularPath_;
  TTF_Font* font = path.empty() ? nullptr : OpenFromMemory(bold ? boldBytes_ : regularBytes_, pixelSize);
  if (font == nullptr && !path.empty()) {
    Console::Error("Text: cannot open " + path + " (" + TTF_GetError() + ")");
  }
  if (font != nullptr) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a lasting setting of the font object, hence its place in the key: a plain and
    // an outlined label must not share a font.
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  // A null is stored too, so a failing size is tried and logged once rather than at each use.
  fonts_.emplace(key, font);
  return font;
}

FontMetrics SdlFontBackend::Metrics(int pixelSize, bool bold) {
  FontMetrics m;
  TTF_Font* font = available_ ? Font(pixelSize, bold, 0) : nullptr;
  if (font == nullptr) {
    // Descent is negative, as SDL_ttf reports it. Size 100 gives 93, -24 and 117.
    m.ascent = static_cast<int>(std::lround(pixelSize * 0.93f));
    m.descent = -static_cast<int>(std::lround(pixelSize * 0.24f));
    m.lineSkip = static_cast<int>(std::lround(pixelSize * 1.17f));
    return m;
  }
  m.ascent = TTF_FontAscent(font);
  m.descent = TTF_FontDescent(font);
  m.lineSkip = TTF_FontLineSkip(font);
  return m;
}

int SdlFontBackend::MeasureWidth(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty()) return 0;
  TTF_Font* font = available_ ? Font(pixelSize, bold, 0) : nullptr;
  if (font == nullptr) return ApproxWidth(utf8, pixelSize);
  // A string_view need not end in a zero byte, which SDL_ttf requires; the member buffer is reused
  // between calls.
  scratch_.assign(utf8.data(), utf8.size());
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return ApproxWidth(utf8, pixelSize);
  return w;
}

bool SdlFontBackend::Covers(std::string_view utf8) {
  TTF_Font* font = available_ ? Font(32, false, 0) : nullptr;
  if (font == nullptr) return false;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Decode one UTF-8 sequence; a broken one counts as not covered.
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) return false;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
    Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    // Line breaks need no glyph, so they do not count against the font.
    if (cp == '\n' || cp == '\r') continue;
    if (TTF_GlyphIsProvided32(font, cp) == 0) return false;
  }
  return true;
}

void SdlFontBackend::Draw(std::string_view utf8, int pixelSize, bool bold, int outlinePixels, Color color,
                          TextBitmap& target, int x, int y) {
  if (utf8.empty() || target.empty()) return;
  TTF_Font* font = available_ ? Font(pixelSize, bold, outlinePixels) : nullptr;
  if (font == nullptr) return;
  scratch_.assign(utf8.data(), utf8.size());
  // Rendering in white leaves the glyph's coverage in the alpha channel; the real colour is
  // applied in the blend below.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white);
  if (surface == nullptr) return;
  SDL_Surface* argb = surface;
  // The loop reads alpha from the top byte of 32-bit pixels, so other layouts are converted first.
  // The first surface is freed whether or not the conversion works.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb == nullptr) return;
  }
  // An outlined glyph grows by the outline on every side.
  const int ox = x - outlinePixels;
  const int oy = y - outlinePixels;
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const int cr = byte(color.r);
  const int cg = byte(color.g);
  const int cb = byte(color.b);
  const int ca = byte(color.a);
  // Columns are clipped before the loop: with ox = -3 it starts at 3; with ox = 90, a target 100
  // wide and a surface 20 wide it ends at 10. Rows are clipped one by one.
  const int colFrom = std::max(0, -ox);
  const int colTo = std::min(argb->w, target.width - ox);
  SDL_LockSurface(argb);
  for (int row = 0; row < argb->h; ++row) {
    const int ty = oy + row;
    if (ty < 0 || ty >= target.height) continue;
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
    std::uint8_t* line = &target.rgba[static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.width) * 4];
    for (int col = colFrom; col < colTo; ++col) {
      const int sa = static_cast<int>((src[col] >> 24) & 0xFF) * ca / 255;
      if (sa == 0) continue;
      std::uint8_t* d = line + static_cast<std::size_t>(ox + col) * 4;
      const int da = d[3];
      // An empty pixel takes the colour unmixed, so its stored colour cannot tint the glyph's
      // edge.
      if (da == 0) {
        d[0] = static_cast<std::uint8_t>(cr);
        d[1] = static_cast<std::uint8_t>(cg);
        d[2] = static_cast<std::uint8_t>(cb);
        d[3] = static_cast<std::uint8_t>(sa);
        continue;
      }
      // Straight-alpha "over": out = (src * sa + dst * da * (1 - sa)) / outAlpha.
      const int keep = da * (255 - sa) / 255;
      // sa is at least 1 here, so the division is defined, and keep is at most 255 - sa, so the
      // sum fits a byte. With sa = 128 over da = 128, keep is 63 and oa 191.
      const int oa = sa + keep;
      d[0] = static_cast<std::uint8_t>((cr * sa + d[0] * keep) / oa);
      d[1] = static_cast<std::uint8_t>((cg * sa + d[1] * keep) / oa);
      d[2] = static_cast<std::uint8_t>((cb * sa + d[2] * keep) / oa);
      d[3] = static_cast<std::uint8_t>(oa);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}
