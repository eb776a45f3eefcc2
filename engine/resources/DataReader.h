#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Reads fields of one JSON data object with their expected kinds. Every problem (a
// required field missing, a value of the wrong kind or out of range) is reported as one
// error line naming the file, the field and what was wrong, and the caller's fallback is
// returned, so a bad data file never stops the game.
class DataReader {
 public:
  enum class Need { Optional, Required };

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
  // Problems this reader (and the readers it made) reported.
  int Problems() const { return *problems_; }

  // Reports a problem of the caller's own about a field, in the same form.
  void Report(const std::string& field, const std::string& what);

 private:
  DataReader(const nlohmann::json& data, std::string file, std::string prefix, std::shared_ptr<int> problems);
  const nlohmann::json* Find(const std::string& field, Need need, const char* fallbackForMissing = nullptr);
  void WrongKind(const std::string& field, const char* expected, const nlohmann::json& found,
                 const std::string& fallback);
  std::string FieldName(const std::string& field) const { return prefix_ + field; }

  const nlohmann::json* data_;
  std::string file_;
  std::string prefix_;
  std::shared_ptr<int> problems_;
};
