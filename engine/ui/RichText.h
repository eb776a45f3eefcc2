#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

// A stretch of text with one style.
struct TextRun {
  std::string text;
  bool hasColor = false;  // false: drawn in the label's own colour
  Color color;
  bool bold = false;

  bool operator==(const TextRun&) const = default;
};

// Rich-text markup of labels: <color=#RRGGBB>…</color> (also #RRGGBBAA and a few colour
// names) and <b>…</b>, nestable. Anything that is not a well-formed tag, and a closing
// tag with nothing open, is kept as literal text.
class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text);
  // The text without its tags.
  static std::string Strip(std::string_view text);
  // Reads "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
  static bool ParseColor(std::string_view value, Color& out);
};
