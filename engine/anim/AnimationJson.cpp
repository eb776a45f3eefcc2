/*
 * Turns JSON values into curves, tangent modes and plain fields, replacing bad input with a
 * fallback or skipping it, and writing the reason to the console. Every number goes through
 * IsFloat before it is converted, so the keys and fields read here are finite. The field argument
 * carries the path to the value down from the caller, and ReadCurve adds the key's index to it, so
 * a message points at the exact entry.
 */
#include "engine/anim/AnimationJson.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/Console.h"

bool AnimationJson::IsFloat(const nlohmann::json& v) {
  if (!v.is_number()) return false;
  // Read as double first, so that a value such as 1e39 is seen and rejected before it is narrowed
  // to float.
  const double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

namespace {
bool IsFiniteNumber(const nlohmann::json& v) { return AnimationJson::IsFloat(v); }
}  // namespace

void AnimationJson::Warn(std::string_view source, std::string_view field, std::string_view what) {
  Console::Warning(fmt::format("{}: {}: {}", source, field, what));
}

void AnimationJson::Fail(std::string_view source, std::string_view field, std::string_view what) {
  Console::Error(fmt::format("{}: {}: {}", source, field, what));
}

bool AnimationJson::ReadCurve(const nlohmann::json& data, std::string_view source, const std::string& field,
                              TangentMode mode, AnimationCurve& curve) {
  if (!data.is_array()) {
    Warn(source, field, "expected a list of keys");
    return false;
  }
  for (std::size_t i = 0; i < data.size(); ++i) {
    const nlohmann::json& k = data[i];
    const std::string keyField = fmt::format("{}[{}]", field, i);
    Keyframe key;
    bool ok = false;
    // Two numbers make a smooth key and four add explicit tangents; three would leave one tangent
    // undefined and are rejected.
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      ok = true;
      for (const auto& v : k) ok = ok && IsFiniteNumber(v);
      if (ok) {
        key = k.size() == 2 ? Keyframe(k[0].get<float>(), k[1].get<float>())
                            : Keyframe(k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
      }
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      ok = IsFiniteNumber(k["time"]) && IsFiniteNumber(k["value"]);
      const bool hasIn = k.contains("in");
      const bool hasOut = k.contains("out");
      if (ok && (hasIn || hasOut)) {
        ok = (!hasIn || IsFiniteNumber(k["in"])) && (!hasOut || IsFiniteNumber(k["out"]));
        const float in = hasIn && ok ? k["in"].get<float>() : 0.0f;
        // A single given tangent serves both sides: with only "in" at 2, out copies it, and with
        // only "out" at 2, the constructor call below passes out for both. Should either be
        // invalid, the key built here is discarded by the check that follows.
        const float out = hasOut && ok ? k["out"].get<float>() : in;
        key = Keyframe(k["time"].get<float>(), k["value"].get<float>(), hasIn ? in : out, out);
      } else if (ok) {
        key = Keyframe(k["time"].get<float>(), k["value"].get<float>());
      }
    }
    if (!ok) {
      Warn(source, keyField, "expected [time, value], [time, value, in, out] or {\"time\", \"value\"} with numbers");
      continue;
    }
    // Keys with explicit tangents are already Free and keep them; only the others take the
    // inherited mode.
    if (key.mode == TangentMode::Auto) key.mode = mode;
    // Both numbers are known to be finite by now, so a refusal can only mean that the time is
    // taken. The earlier key stays.
    if (curve.AddKey(key) < 0) Warn(source, keyField, fmt::format("a key at time {} already exists", key.time));
  }
  // True means only that the field was a list; the curve may still be empty if each key was
  // dropped.
  return true;
}

TangentMode AnimationJson::ReadInterpolation(const nlohmann::json& data, std::string_view source,
                                             const std::string& field, TangentMode fallback) {
  if (data.is_string()) {
    const std::string s = data.get<std::string>();
    if (s == "smooth") return TangentMode::Auto;
    if (s == "linear") return TangentMode::Linear;
    if (s == "step") return TangentMode::Constant;
  }
  Warn(source, field, "expected \"smooth\", \"linear\" or \"step\"");
  return fallback;
}

float AnimationJson::ReadFloat(const nlohmann::json& object, const char* key, float fallback, std::string_view source,
                               const std::string& field) {
  if (!object.contains(key)) return fallback;
  const nlohmann::json& v = object[key];
  if (!IsFiniteNumber(v)) {
    // An empty field means the object is the root, so the message shows the bare key, such as
    // "length", without a leading dot.
    Warn(source, field.empty() ? std::string(key) : field + "." + key, "expected a number");
    return fallback;
  }
  return v.get<float>();
}

bool AnimationJson::ReadBool(const nlohmann::json& object, const char* key, bool fallback, std::string_view source,
                             const std::string& field) {
  if (!object.contains(key)) return fallback;
  const nlohmann::json& v = object[key];
  if (!v.is_boolean()) {
    Warn(source, field.empty() ? std::string(key) : field + "." + key, "expected true or false");
    return fallback;
  }
  return v.get<bool>();
}

std::string AnimationJson::ReadString(const nlohmann::json& object, const char* key, std::string_view source,
                                      const std::string& field) {
  if (!object.contains(key)) return {};
  const nlohmann::json& v = object[key];
  if (!v.is_string()) {
    Warn(source, field.empty() ? std::string(key) : field + "." + key, "expected a text");
    return {};
  }
  return v.get<std::string>();
}
