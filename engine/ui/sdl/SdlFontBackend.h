#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/FontBackend.h"

struct _TTF_Font;

// The font backend on the SDL font library with DejaVu Sans (regular and bold). Each file
// is read once; fonts are opened from memory once per pixel size, style and outline width,
// and the library caches glyphs.
class SdlFontBackend : public FontBackend {
 public:
  SdlFontBackend();
  ~SdlFontBackend() override;
  SdlFontBackend(const SdlFontBackend&) = delete;
  SdlFontBackend& operator=(const SdlFontBackend&) = delete;

  bool available() const override { return available_; }
  FontMetrics Metrics(int pixelSize, bool bold) override;
  int MeasureWidth(std::string_view utf8, int pixelSize, bool bold) override;
  bool Covers(std::string_view utf8) override;
  void Draw(std::string_view utf8, int pixelSize, bool bold, int outlinePixels, Color color, TextBitmap& target, int x,
            int y) override;

 private:
  _TTF_Font* Font(int pixelSize, bool bold, int outline);

  bool available_ = false;
  bool initialised_ = false;
  std::string regularPath_;
  std::string boldPath_;
  std::vector<unsigned char> regularBytes_;  // the files' contents, read by every open font
  std::vector<unsigned char> boldBytes_;
  std::map<std::uint64_t, _TTF_Font*> fonts_;
  std::string scratch_;
};
