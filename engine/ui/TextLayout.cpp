/*
 * Fills lines greedily: runs are cut into words, blanks and newlines, and each token joins the
 * current line unless it would pass the wrap width. While filling, the line width is a sum of
 * separately measured tokens, used only to choose breaks. A last pass measures the merged pieces
 * and sets the final positions and widths.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontBackend.h"

namespace {
// Steps over UTF-8 continuation bytes (10xxxxxx), so a cut never splits a character: from the
// start of a two-byte character at 0 it returns 2.
std::size_t NextCodepoint(const std::string& s, std::size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

struct Token {
  std::string text;
  int run = 0;
  bool space = false;
  bool newline = false;
};

// "a  b" gives "a", two blanks as one token, and "b". Carriage returns are dropped, so "\r\n" is
// one break. Tokens end with their run, so a word spread over two runs can wrap between them.
std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    std::size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        tokens.push_back({"", static_cast<int>(r), false, true});
        ++i;
        continue;
      }
      if (t[i] == '\r') {
        ++i;
        continue;
      }
      const bool space = t[i] == ' ';
      std::size_t j = i;
      while (j < t.size() && t[j] != '\n' && t[j] != '\r' && (t[j] == ' ') == space) ++j;
      tokens.push_back({t.substr(i, j - i), static_cast<int>(r), space, false});
      i = j;
    }
  }
  return tokens;
}
}  // namespace

TextLayoutResult TextLayout::Build(const std::vector<TextRun>& runs, int pixelSize, float lineSpacing, int wrapWidth,
                                   FontBackend& fonts) {
  TextLayoutResult result;
  const FontMetrics metrics = fonts.Metrics(pixelSize, false);
  result.lineHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(metrics.lineSkip) * lineSpacing)));
  auto bold = [&](int run) { return runs[static_cast<std::size_t>(run)].bold; };
  auto measure = [&](const std::string& s, int run) { return fonts.MeasureWidth(s, pixelSize, bold(run)); };

  // Starting with one line gives empty input the height of a line and keeps lines.size() - 1 from
  // underflowing.
  std::vector<TextLine> lines(1);
  // Pieces of the current line before measuring, merged per run.
  auto append = [&](const std::string& text, int run) {
    auto& pieces = lines.back().pieces;
    if (!pieces.empty() && pieces.back().run == run) {
      pieces.back().text += text;
    } else {
      pieces.push_back({text, run, 0, 0});
    }
  };
  int lineWidth = 0;  // estimated while filling, exact widths come after
  // Tells wrapped lines from those begun by a newline, which keep their leading blanks.
  bool lineFromWrap = false;
  const auto tokens = Tokenise(runs);
  for (const Token& tok : tokens) {
    if (tok.newline) {
      lines.emplace_back();
      lineWidth = 0;
      lineFromWrap = false;
      continue;
    }
    const int w = measure(tok.text, tok.run);
    if (tok.space) {
      // Blanks at a break are dropped: a wrapped line does not begin with them.
      if (lineFromWrap && lineWidth == 0) continue;
      if (wrapWidth > 0 && lineWidth + w > wrapWidth) {
        // Blanks that do not fit become the break itself and are dropped whole.
        lines.emplace_back();
        lineWidth = 0;
        lineFromWrap = true;
        continue;
      }
      append(tok.text, tok.run);
      lineWidth += w;
      continue;
    }
    if (wrapWidth > 0 && lineWidth > 0 && lineWidth + w > wrapWidth) {
      // Trailing blanks of the full line are dropped.
      auto& pieces = lines.back().pieces;
      // Blanks may belong to a different run than the word before them, so a piece left empty is
      // removed and the one before it is trimmed too.
      while (!pieces.empty()) {
        std::string& s = pieces.back().text;
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (!s.empty()) break;
        pieces.pop_back();
      }
      lines.emplace_back();
      lineWidth = 0;
      lineFromWrap = true;
    }
    if (wrapWidth > 0 && w > wrapWidth) {
      // Break the word between characters.
      std::string rest = tok.text;
      while (!rest.empty()) {
        // At least one character is taken even if it is wider than the line; otherwise the loop
        // would never end.
        std::size_t cut = NextCodepoint(rest, 0);
        // With 10-pixel characters and a wrap width of 25, "abcdef" becomes "ab", "cd" and "ef".
        // The last part leaves its line open for the next token.
        while (cut < rest.size()) {
          const std::size_t next = NextCodepoint(rest, cut);
          if (lineWidth + measure(rest.substr(0, next), tok.run) > wrapWidth) break;
          cut = next;
        }
        const std::string part = rest.substr(0, cut);
        if (lineWidth > 0 && lineWidth + measure(part, tok.run) > wrapWidth) {
          lines.emplace_back();
          lineWidth = 0;
          lineFromWrap = true;
          continue;
        }
        append(part, tok.run);
        lineWidth += measure(part, tok.run);
        rest = rest.substr(cut);
        if (!rest.empty()) {
          lines.emplace_back();
          lineWidth = 0;
          lineFromWrap = true;
        }
      }
      continue;
    }
    append(tok.text, tok.run);
    lineWidth += w;
  }

  for (auto& line : lines) {
    int x = 0;
    for (auto& piece : line.pieces) {
      piece.x = x;
      // Measured as a whole, since merged text can differ in width from the sum of its tokens.
      piece.width = measure(piece.text, piece.run);
      x += piece.width;
    }
    line.width = x;
    result.width = std::max(result.width, x);
  }
  const int ascentToDescent = metrics.ascent - metrics.descent;
  // The last line counts its ascent to descent instead of a full line step: three lines with a
  // step of 20 and an extent of 18 give 58.
  result.height = static_cast<int>(lines.size() - 1) * result.lineHeight + std::max(ascentToDescent, 1);
  result.lines = std::move(lines);
  return result;
}
