#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/ui/TextBitmap.h"

struct FontMetrics {
  int ascent = 0;
  int descent = 0;   // negative, below the baseline
  int lineSkip = 0;  // recommended distance between baselines
};

// Measures and rasterises text in the interface's typeface (regular and bold), at pixel
// sizes. The default backend uses the system's DejaVu Sans through the font library;
// when the font cannot be loaded it reports it once and measures approximately, drawing
// nothing, so layouts still work.
class FontBackend {
 public:
  virtual ~FontBackend() = default;
  virtual bool available() const = 0;
  virtual FontMetrics Metrics(int pixelSize, bool bold) = 0;
  // Advance width of a UTF-8 string in pixels.
  virtual int MeasureWidth(std::string_view utf8, int pixelSize, bool bold) = 0;
  // Whether the typeface has a glyph for every character of the UTF-8 string.
  virtual bool Covers(std::string_view utf8) = 0;
  // Composites the string in the colour over the bitmap with the top of its line box at
  // (x, y). outlinePixels > 0 draws the glyphs grown by that many pixels instead (an
  // outline to draw under the plain glyphs).
  virtual void Draw(std::string_view utf8, int pixelSize, bool bold, int outlinePixels, Color color, TextBitmap& target,
                    int x, int y) = 0;

  // The process's backend (the default one on first use).
  static FontBackend& Get();
  static void Set(std::unique_ptr<FontBackend> backend);
};

// Defined by the platform backend.
std::unique_ptr<FontBackend> CreateDefaultFontBackend();
