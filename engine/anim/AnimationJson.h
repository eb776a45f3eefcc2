#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/AnimationCurve.h"

// Shared reading of animation data files: problems are reported as
// "<file>: <field>: <what was wrong>" on the console.
class AnimationJson {
 public:
  // A problem that drops one part of the data (the rest loads).
  static void Warn(std::string_view source, std::string_view field, std::string_view what);
  // A problem that rejects the whole file.
  static void Fail(std::string_view source, std::string_view field, std::string_view what);

  // Reads keys given as [time, value], [time, value, in, out] or
  // {"time", "value", "in", "out"}; bad keys are reported and skipped. Keys without
  // tangents take the given mode. False when the field is not a list.
  static bool ReadCurve(const nlohmann::json& data, std::string_view source, const std::string& field, TangentMode mode,
                        AnimationCurve& curve);
  // "smooth", "linear" or "step"; anything else is reported and gives fallback.
  static TangentMode ReadInterpolation(const nlohmann::json& data, std::string_view source, const std::string& field,
                                       TangentMode fallback);
  // A number a float holds (finite, at most FLT_MAX in size).
  static bool IsFloat(const nlohmann::json& v);
  // A number field; missing gives fallback silently, a wrong type is reported.
  static float ReadFloat(const nlohmann::json& object, const char* key, float fallback, std::string_view source,
                         const std::string& field);
  static bool ReadBool(const nlohmann::json& object, const char* key, bool fallback, std::string_view source,
                       const std::string& field);
  static std::string ReadString(const nlohmann::json& object, const char* key, std::string_view source,
                                const std::string& field);
};
