#pragma once

#include <cstdint>
#include <vector>

// Straight-alpha RGBA pixels, row by row from the top; what a text is rasterised into.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  void Resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  }
  bool empty() const { return width <= 0 || height <= 0; }
};
