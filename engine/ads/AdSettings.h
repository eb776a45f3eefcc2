#pragma once

#include <map>
#include <string>

#include "engine/ads/AdRequest.h"

// Deployment settings of advertising, read from Settings/Ads.json in the assets:
//   "units":  ad unit identifiers by the name the game asks for ("interstitial", ...)
//   "density": physical pixels per density-independent pixel
//   "local":  the local provider: "loadDelaySeconds", "fillRate" (0-1),
//             "interstitialReloadSeconds" (an interstitial asked for after one closed loads
//             no sooner than this long after that close, as ad networks pace them; rewarded
//             loads take loadDelaySeconds),
//             "interstitialSeconds", "rewardedSeconds", "rewardAmount", "rewardType",
//             "closeWhenFinished" (with a window; headless runs always close by themselves),
//             "pauseGame" (game time stands still while a full-screen one is up, as it does
//             when a phone puts an advertisement in front of the game)
struct AdSettings {
  std::map<std::string, std::string> units;
  double density = 1.0;
  double loadDelaySeconds = 1.0;
  double interstitialReloadSeconds = 60.0;
  double fillRate = 1.0;
  double interstitialSeconds = 5.0;
  double rewardedSeconds = 10.0;
  AdReward reward;
  bool closeWhenFinished = false;
  bool pauseGame = true;

  // The identifier of a named unit; "local-<name>" (with a warning) when it is not set.
  std::string UnitId(const std::string& name) const;

  // Reads the settings; a missing or damaged file, or a bad value, is reported and the
  // default stands in.
  static AdSettings LoadFile(const std::string& path);
  static AdSettings Parse(const std::string& jsonText, const std::string& source);
};
