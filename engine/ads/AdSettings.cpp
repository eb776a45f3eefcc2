/*
 * Turns the advertising JSON into an AdSettings that is usable whatever the input. LoadFile reads
 * the text and hands it to Parse, which starts from the defaults and overwrites a field only when
 * its value passes the checks. One bad value therefore costs that value and not the rest of the
 * file. UnitId later looks names up in the parsed map.
 */
#include "engine/ads/AdSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/DataReader.h"

std::string AdSettings::UnitId(const std::string& name) const {
  auto it = units.find(name);
  // An empty identifier counts as not set, so a settings file can list a unit before it has one.
  // Asking for "interstitial" then gives "local-interstitial".
  if (it != units.end() && !it->second.empty()) return it->second;
  Console::Warning("Advertising: no ad unit \"" + name + "\" in the settings; using a local one");
  return "local-" + name;
}

AdSettings AdSettings::LoadFile(const std::string& path) {
  std::string text;
  std::string error;
  if (!DataReader::ReadText(path, text, error)) {
    Console::Warning("Advertising: cannot read " + path + "; using the default settings");
    return {};
  }
  return Parse(text, path);
}

namespace {
// Overwrites target only with a finite number within low and high, both included. Otherwise target
// keeps the default it came in with, which the warning names: a "fillRate" of 1.5 is reported and
// stays 1.0. A missing key is no error and passes silently.
void ReadNumber(const nlohmann::json& object, const char* key, double low, double high, double& target,
                const std::string& source) {
  if (!object.contains(key)) return;
  const auto& value = object[key];
  // The type test must come first, since get<double> throws on a text. The finite test is needed
  // because NaN would pass both range comparisons.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < low ||
      value.get<double>() > high) {
    Console::Warning(fmt::format("Advertising: {}: \"{}\" must be a number from {} to {}; using {}", source, key, low,
                                 high, target));
    return;
  }
  target = value.get<double>();
}
}  // namespace

AdSettings AdSettings::Parse(const std::string& jsonText, const std::string& source) {
  AdSettings settings;
  nlohmann::json root;
  std::string error;
  // Valid JSON can still be a list or a bare number, and the lookups by key below need an object.
  if (!DataReader::Parse(jsonText, source, root, error) || !root.is_object()) {
    Console::Error("Advertising: " + source + " is not a JSON object; using the default settings");
    return settings;
  }
  if (root.contains("units")) {
    if (root["units"].is_object()) {
      // Each entry is checked alone, so one wrong identifier does not drop its neighbours.
      for (const auto& [name, id] : root["units"].items()) {
        if (id.is_string()) {
          settings.units[name] = id.get<std::string>();
        } else {
          Console::Warning("Advertising: " + source + ": the unit \"" + name + "\" is not a text; ignored");
        }
      }
    } else {
      Console::Warning("Advertising: " + source + ": \"units\" is not an object; ignored");
    }
  }
  // The lower limit keeps the density above zero, because the pixel conversion divides by it.
  ReadNumber(root, "density", 0.1, 10.0, settings.density, source);
  if (root.contains("local") && root["local"].is_object()) {
    const auto& local = root["local"];
    ReadNumber(local, "loadDelaySeconds", 0.0, 3600.0, settings.loadDelaySeconds, source);
    ReadNumber(local, "interstitialReloadSeconds", 0.0, 3600.0, settings.interstitialReloadSeconds, source);
    ReadNumber(local, "fillRate", 0.0, 1.0, settings.fillRate, source);
    ReadNumber(local, "interstitialSeconds", 0.0, 3600.0, settings.interstitialSeconds, source);
    ReadNumber(local, "rewardedSeconds", 0.0, 3600.0, settings.rewardedSeconds, source);
    ReadNumber(local, "rewardAmount", 0.0, 1e9, settings.reward.amount, source);
    if (local.contains("rewardType") && local["rewardType"].is_string()) {
      settings.reward.type = local["rewardType"].get<std::string>();
    }
    // Pairs each key with the field it fills, so both switches share one check and one warning;
    // the field still holds its default when the warning prints it.
    for (auto [key, target] : {std::pair<const char*, bool*>{"closeWhenFinished", &settings.closeWhenFinished},
                               std::pair<const char*, bool*>{"pauseGame", &settings.pauseGame}}) {
      if (!local.contains(key)) continue;
      if (local[key].is_boolean()) {
        *target = local[key].get<bool>();
      } else {
        Console::Warning("Advertising: " + source + ": \"" + key + "\" must be true or false; using " +
                         (*target ? "true" : "false"));
      }
    }
  }
  return settings;
}
