#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/kinds/EnumTraits.h"

class Sprite;

// The kinds of shot tracer; each has its own look.
enum class TraceType : std::int32_t {
  Shoot = 0,
  Ricochet = 1,
};

template <>
struct EnumTraits<TraceType> {
  static constexpr std::array<std::pair<TraceType, const char*>, 2> entries{{
      {TraceType::Shoot, "Shoot"},
      {TraceType::Ricochet, "Ricochet"},
  }};
};

// The look of one tracer kind: where the strip sits along the shot, its size, how its
// texture repeats, and the frames of its sprite sheet. It travels as one text row of ten
// cells separated by ";" (the texture is not part of the row).
struct TraceSetting {
  TraceType Type = TraceType::Shoot;
  float spwnTrPnMultipler = 0.5f;        // the strip's centre as a fraction of the shot from the muzzle
  float MeshWidthMultplr = 0.189f;       // strip width, world units
  float MeshScaleMultipler = 1.0f;       // scale of the strip object on both screen axes
  float Y_textureScaleMultipler = 8.0f;  // the shot's length over this = repeats along the strip
  float X_textureScaleMultipler = 1.0f;  // repeats across the strip
  int LifeFrames = 4;                    // frames shown before the strip goes
  int WorldMeshWidth = 16;               // one frame's width, texture pixels
  int WorldMeshHeight = 256;             // one frame's height, texture pixels
  float FraneRate = 0.016f;              // seconds a frame
  std::shared_ptr<Sprite> wtmat;         // the sprite sheet, frames side by side; null: none

  static constexpr int kCells = 10;
  static constexpr std::string_view kSeparatorRow = "\n\r";  // between rows
  static constexpr std::string_view kSeparatorCell = "\t;";  // between the cells of a row

  TraceSetting() = default;
  // From the ten cells of a row, in the order ToString writes them: an unknown kind reads as
  // Shoot, an unreadable number as 0. Fewer than ten cells: the missing ones read as empty.
  explicit TraceSetting(const std::vector<std::string>& cells);

  // Everything but the kind and the texture back to the defaults.
  void SetDefault();
  // "Shoot;0.5;0.189;1;8;1;4;16;256;0.016": the ten cells, floats with a decimal point.
  std::string ToString() const;
  // Why a tracer of this setting cannot be drawn (a length divided by zero), or empty.
  std::string Fault() const;

  // The rows of a text: split at line breaks, empty rows dropped; each row split at tabs and
  // ";", empty cells kept.
  static std::vector<std::vector<std::string>> Rows(std::string_view data);
};
