#pragma once

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

class FontBackend;

// Lines of a label, in pixels: each line holds pieces of the runs (x from the line's
// start) and its width; the block is as wide as its widest line.
struct TextLine {
  struct Piece {
    std::string text;
    int run = 0;  // index into the runs
    int x = 0;
    int width = 0;
  };
  std::vector<Piece> pieces;
  int width = 0;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  int width = 0;
  int height = 0;
  int lineHeight = 0;
};

// Breaks runs into lines: at '\n', and at spaces when a line would pass wrapWidth pixels
// (0 = never); a word wider than the line is broken between characters.
class TextLayout {
 public:
  static TextLayoutResult Build(const std::vector<TextRun>& runs, int pixelSize, float lineSpacing, int wrapWidth,
                                FontBackend& fonts);
};
