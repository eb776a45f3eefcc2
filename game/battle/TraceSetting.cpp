/*
 * Turns tracer settings into text rows and back, and tests the value that drawing divides by. Rows
 * cuts a text into cells, the constructor reads them by position and ToString writes them in the
 * same order, so a new cell means changing both along with kCells. Reading does not reject bad
 * input; the caller asks Fault afterwards.
 */
#include "game/battle/TraceSetting.h"

#include <fmt/format.h>

#include <cmath>

#include "game/foundation/Extensions.h"

namespace {
// Each character of separators splits by itself. "a;;b" gives "a", "", "b" with keepEmpty and "a",
// "b" without.
std::vector<std::string> Split(std::string_view text, std::string_view separators, bool keepEmpty) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Runs one step past the last character, so the end of the text closes the final piece like a
  // separator.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && separators.find(text[i]) == std::string_view::npos) continue;
    if (keepEmpty || i > start) pieces.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

std::string Cell(const std::vector<std::string>& cells, std::size_t i) { return i < cells.size() ? cells[i] : ""; }
}  // namespace

// A short row without the fifth cell gets a Y texture scale of 0, which Fault then reports.
TraceSetting::TraceSetting(const std::vector<std::string>& cells) {
  Type = Extensions::TryParseToEnum<TraceType>(Cell(cells, 0));
  spwnTrPnMultipler = Extensions::TryPatseToFloat(Cell(cells, 1));
  MeshWidthMultplr = Extensions::TryPatseToFloat(Cell(cells, 2));
  MeshScaleMultipler = Extensions::TryPatseToFloat(Cell(cells, 3));
  Y_textureScaleMultipler = Extensions::TryPatseToFloat(Cell(cells, 4));
  X_textureScaleMultipler = Extensions::TryPatseToFloat(Cell(cells, 5));
  LifeFrames = Extensions::TryParceToInt(Cell(cells, 6));
  WorldMeshWidth = Extensions::TryParceToInt(Cell(cells, 7));
  WorldMeshHeight = Extensions::TryParceToInt(Cell(cells, 8));
  FraneRate = Extensions::TryPatseToFloat(Cell(cells, 9));
}

void TraceSetting::SetDefault() {
  // Copying from a fresh object keeps the default numbers in one place, the member initialisers.
  const TraceSetting defaults;
  spwnTrPnMultipler = defaults.spwnTrPnMultipler;
  MeshWidthMultplr = defaults.MeshWidthMultplr;
  MeshScaleMultipler = defaults.MeshScaleMultipler;
  Y_textureScaleMultipler = defaults.Y_textureScaleMultipler;
  X_textureScaleMultipler = defaults.X_textureScaleMultipler;
  LifeFrames = defaults.LifeFrames;
  WorldMeshWidth = defaults.WorldMeshWidth;
  WorldMeshHeight = defaults.WorldMeshHeight;
  FraneRate = defaults.FraneRate;
}

// There is no separator after the last cell: Rows keeps empty cells and would read an eleventh.
std::string TraceSetting::ToString() const {
  return fmt::format("{};{};{};{};", EnumName(Type), spwnTrPnMultipler, MeshWidthMultplr, MeshScaleMultipler) +
         fmt::format("{};{};{};", Y_textureScaleMultipler, X_textureScaleMultipler, LifeFrames) +
         fmt::format("{};{};{}", WorldMeshWidth, WorldMeshHeight, FraneRate);
}

// The text continues a sentence begun by the caller's warning, so it starts in lower case and has
// no full stop.
std::string TraceSetting::Fault() const {
  if (Y_textureScaleMultipler == 0.0f || !std::isfinite(Y_textureScaleMultipler)) {
    return "its texture scale along the strip (cell 5) is " + fmt::format("{}", Y_textureScaleMultipler) +
           ", and the shot's length is divided by it";
  }
  return {};
}

std::vector<std::vector<std::string>> TraceSetting::Rows(std::string_view data) {
  std::vector<std::vector<std::string>> rows;
  // Dropping empty rows absorbs the gap inside a "\r\n" pair and the line break at the end of a
  // saved text.
  for (const std::string& row : Split(data, kSeparatorRow, false)) rows.push_back(Split(row, kSeparatorCell, true));
  return rows;
}
