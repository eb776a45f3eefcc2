/*
 * Splits marked-up text into runs of one style in a single left-to-right scan. Parse buffers
 * literal characters; an accepted tag flushes them under the style in force before it changes the
 * colour stack or the bold depth. Whatever ReadTag rejects, and closing tags with nothing open,
 * goes into the buffer as ordinary text. Strip joins the runs of Parse, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdint>

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Style {
  bool hasColor = false;
  Color color;
  bool bold = false;
};

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose };

// Recognises a tag starting at text[pos] == '<'; sets its length and colour.
TagKind ReadTag(std::string_view text, std::size_t pos, std::size_t& length, Color& color) {
  const std::size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return TagKind::None;
  const std::string_view body = text.substr(pos + 1, end - pos - 1);
  // A bold opener at position 4 ends at 6: its body is one letter and its length 3. The length is
  // set even for an unknown body, so the caller may use it only for an accepted tag.
  length = end - pos + 1;
  if (body == "/color") return TagKind::ColorClose;
  if (body == "b") return TagKind::BoldOpen;
  if (body == "/b") return TagKind::BoldClose;
  constexpr std::string_view kColor = "color=";
  if (body.substr(0, kColor.size()) == kColor) {
    std::string_view value = body.substr(kColor.size());
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    if (RichText::ParseColor(value, color)) return TagKind::ColorOpen;
  }
  return TagKind::None;
}
}  // namespace

// Leaves out untouched on failure. Hex digits may be in either case, but names must match exactly.
bool RichText::ParseColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : hex) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      // Each digit adds four bits, so the eight allowed by the size check just fill v.
      v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    out = Color::FromHex(v, hex.size() == 8);
    return true;
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"white", {1, 1, 1, 1}},           {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},   {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
  };
  for (const auto& n : kNames) {
    if (value == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  // Colour and bold are tracked separately, so their tags may overlap without proper nesting.
  std::vector<Color> colors;  // open colour tags, innermost last
  int boldDepth = 0;
  std::string current;
  auto style = [&] {
    Style s;
    s.hasColor = !colors.empty();
    if (s.hasColor) s.color = colors.back();
    s.bold = boldDepth > 0;
    return s;
  };
  auto flush = [&] {
    if (current.empty()) return;
    const Style s = style();
    // Merging equal neighbours keeps an empty pair of tags from splitting the text: bold opened
    // and closed at once between "a" and "b" still yields one run "ab".
    if (!runs.empty() && runs.back().hasColor == s.hasColor && runs.back().bold == s.bold &&
        (!s.hasColor || runs.back().color == s.color)) {
      runs.back().text += current;
    } else {
      runs.push_back({current, s.hasColor, s.hasColor ? s.color : Color{}, s.bold});
    }
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::size_t length = 0;
      Color color;
      const TagKind kind = ReadTag(text, i, length, color);
      bool consumed = true;
      switch (kind) {
        case TagKind::ColorOpen:
          // Flush before the push, or the text already buffered would take the new colour.
          flush();
          colors.push_back(color);
          break;
        case TagKind::ColorClose:
          if (colors.empty()) {
            consumed = false;
          } else {
            flush();
            colors.pop_back();
          }
          break;
        case TagKind::BoldOpen:
          flush();
          ++boldDepth;
          break;
        case TagKind::BoldClose:
          if (boldDepth == 0) {
            consumed = false;
          } else {
            flush();
            --boldDepth;
          }
          break;
        case TagKind::None:
          consumed = false;
          break;
      }
      if (consumed) {
        i += length;
        continue;
      }
    }
    // Only this character becomes literal, so a stray '<' does not hide a valid tag that starts
    // before the next '>'.
    current += text[i];
    ++i;
  }
  // Writes the text after the last tag; a tag left open styles it to the end.
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string result;
  for (const auto& run : Parse(text)) result += run.text;
  return result;
}
