#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdProvider.h"
#include "engine/ads/AdSettings.h"

class LocalAdProvider;

// What the user allowed: settings the service must respect when it serves advertisements.
struct AdPrivacy {
  bool ageRestrictedUser = false;
  bool locationConsent = false;
  bool userConsent = false;
};

// The advertising service's front: the provider that serves the ad objects, the
// deployment settings, privacy settings and pixel conversions. Without an installed
// provider the local one is made on first use from the settings file. Main thread only.
class Ads {
 public:
  static AdProvider& Provider();
  static bool HasProvider();
  // Replaces the provider (tests install a local one with their own settings).
  static void SetProvider(std::unique_ptr<AdProvider> provider);
  // The provider when it is the local one, else null.
  static LocalAdProvider* Local();

  // Settings/Ads.json of the assets, read once.
  static const AdSettings& Settings();
  static void SetSettings(AdSettings settings);
  // Forgets the settings; the next use reads the file again.
  static void ResetSettings();
  // Back to a new process: no provider, no settings read, the default privacy answers.
  static void ResetState();

  static AdPrivacy& Privacy();
  static void SetAgeRestrictedUser(bool value);
  static void SetLocationConsent(bool value);
  static void SetUserConsent(bool value);

  // Density-independent pixels for physical ones (truncated), and back.
  static int ConvertPixelsToDp(float pixels);
  static float ConvertDpToPixels(float dp);
};
