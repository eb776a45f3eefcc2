#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Turns SVG text (flat shapes, strokes, gradients) into anti-aliased RGBA pixels.
class SvgRasterizer {
 public:
  // Draws the picture scaled to fit width × height (its aspect kept; either may be 0 to
  // follow the other, both 0 for its own size). The result's size is written to
  // outWidth/outHeight; straight RGBA, rows from the top. False with a reason on bad data.
  static bool Rasterize(std::string_view svg, int width, int height, std::vector<std::uint8_t>& rgba, int& outWidth,
                        int& outHeight, std::string& error);
};
