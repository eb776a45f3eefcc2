#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Bounds of a data file. The game's own files are a few kilobytes and a few levels deep.
struct DataLimits {
  std::size_t maxBytes = std::size_t{1} << 20;
  int maxDepth = 32;
};

// Reads data files and the fields of their JSON objects with bounds. A file is read only
// within a size and a nesting limit; a field is read with its expected kind and, for
// numbers, the range the game can use (never beyond a float's finite range). Every problem
// (a required field missing, a value of the wrong kind or out of range) is reported once
// per process as one error line naming the file, the field and what was wrong, and the
// caller's fallback is returned, so a bad data file never stops the game.
class DataReader {
 public:
  enum class Need { Optional, Required };

  using Limits = DataLimits;

  enum class Fault { None, TooLarge, TooDeep, NotJson };
  // Parses text within the limits, naming nothing: the fault, with detail saying where a
  // NUL byte is or what the parser found for NotJson. data is null unless None.
  static Fault ParseBounded(const std::string& text, nlohmann::json& data, std::string& detail, Limits limits);
  // Reads the text of the file within the size limit. False, with text empty and a one-line
  // reason naming the file in error, when it is missing, unreadable or too large.
  static bool ReadText(const std::string& path, std::string& text, std::string& error, Limits limits = {});
  // Reads and parses the file within the limits. False, with data null and a one-line
  // reason naming the file in error, when it is missing, unreadable, too large, nested too
  // deep, holds a NUL byte or is not JSON.
  static bool ReadFile(const std::string& path, nlohmann::json& data, std::string& error, Limits limits = {});
  // The same for text already read; name stands for its source in the reason.
  static bool Parse(const std::string& text, const std::string& name, nlohmann::json& data, std::string& error,
                    Limits limits = {});
  // A reader of the file's top-level object, owning it. A file that cannot be read, or
  // whose top level is not an object, is reported and reads as an empty object, so every
  // field gives its fallback.
  static DataReader Open(const std::string& path, Limits limits = {});
  // Forgets which fields were reported, so a new start reports them again.
  static void ResetReports();

  // file names the source in messages ("assets/Items/Pistol.json"); data must outlive the reader.
  DataReader(const nlohmann::json& data, std::string file);

  bool Has(const std::string& field) const;
  float Float(const std::string& field, float fallback, Need need = Need::Optional);
  // A float in [min, max]; a value outside is reported and replaced by the fallback.
  float FloatIn(const std::string& field, float fallback, float min, float max, Need need = Need::Optional);
  int Int(const std::string& field, int fallback, Need need = Need::Optional);
  int IntIn(const std::string& field, int fallback, int min, int max, Need need = Need::Optional);
  bool Bool(const std::string& field, bool fallback, Need need = Need::Optional);
  std::string String(const std::string& field, const std::string& fallback, Need need = Need::Optional);
  // One of the given texts; anything else is reported and gives the fallback.
  std::string OneOf(const std::string& field, const std::vector<std::string>& allowed, const std::string& fallback,
                    Need need = Need::Optional);
  // [x, y] or {"x": …, "y": …}.
  Vector2 Vec2(const std::string& field, Vector2 fallback, Need need = Need::Optional);
  // A point within the box [min, max] (each coordinate); one outside is reported and
  // replaced by the fallback.
  Vector2 Vec2In(const std::string& field, Vector2 fallback, Vector2 min, Vector2 max, Need need = Need::Optional);
  // [x, y, z] or {"x": …, "y": …, "z": …}; z may be left out (0).
  Vector3 Vec3(const std::string& field, Vector3 fallback, Need need = Need::Optional);
  // "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] in 0..1, or {"r": …, "g": …, "b": …, "a": …}.
  Color Colour(const std::string& field, Color fallback, Need need = Need::Optional);

  // A nested object: its reader names fields "outer.inner". A missing or mistyped object
  // (reported when required or mistyped) reads as an empty one.
  DataReader Object(const std::string& field, Need need = Need::Optional);
  // The elements of a list of objects, each reader naming its fields "list[2].inner".
  std::vector<DataReader> Objects(const std::string& field, Need need = Need::Optional);
  // A list of numbers or texts; elements of the wrong kind are reported and skipped.
  std::vector<float> Floats(const std::string& field, Need need = Need::Optional);
  std::vector<std::string> Strings(const std::string& field, Need need = Need::Optional);

  // The raw value of a field (null when missing).
  const nlohmann::json& Raw(const std::string& field) const;
  const nlohmann::json& Data() const { return *data_; }
  const std::string& File() const { return file_; }
  // Problems this reader (and the readers it made) found, reported or not.
  int Problems() const { return *problems_; }

  // Reports a problem of the caller's own about a field, in the same form (once per
  // process for each file and field).
  void Report(const std::string& field, const std::string& what);

 private:
  DataReader(const nlohmann::json& data, std::string file, std::string prefix, std::shared_ptr<int> problems);
  const nlohmann::json* Find(const std::string& field, Need need, const char* fallbackForMissing = nullptr);
  void WrongKind(const std::string& field, const char* expected, const nlohmann::json& found,
                 const std::string& fallback);
  std::string FieldName(const std::string& field) const { return prefix_ + field; }

  std::shared_ptr<const nlohmann::json> owned_;  // the data of Open
  const nlohmann::json* data_;
  std::string file_;
  std::string prefix_;
  std::shared_ptr<int> problems_;
};
