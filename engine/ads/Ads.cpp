#include "engine/ads/Ads.h"

#include <cstdlib>

#include "engine/ads/LocalAdProvider.h"

namespace {
std::string SettingsPath() {
  std::string folder;
  if (const char* env = std::getenv("HOLDVANE_ASSETS"); env != nullptr && *env != '\0') {
    folder = env;
  } else {
#ifdef HOLDVANE_ASSETS_DIR
    folder = HOLDVANE_ASSETS_DIR;
#else
    folder = "assets";
#endif
  }
  return folder + "/Settings/Ads.json";
}
}  // namespace

AdProvider& Ads::Provider() {
  if (!provider_) provider_ = std::make_unique<LocalAdProvider>(Settings());
  return *provider_;
}

void Ads::SetProvider(std::unique_ptr<AdProvider> provider) { provider_ = std::move(provider); }

LocalAdProvider* Ads::Local() { return dynamic_cast<LocalAdProvider*>(provider_.get()); }

const AdSettings& Ads::Settings() {
  if (!settings_) settings_ = std::make_unique<AdSettings>(AdSettings::LoadFile(SettingsPath()));
  return *settings_;
}

void Ads::SetSettings(AdSettings settings) { settings_ = std::make_unique<AdSettings>(std::move(settings)); }

int Ads::ConvertPixelsToDp(float pixels) {
  const double density = Settings().density > 0.0 ? Settings().density : 1.0;
  return static_cast<int>(static_cast<double>(pixels) / density);
}

float Ads::ConvertDpToPixels(float dp) { return static_cast<float>(static_cast<double>(dp) * Settings().density); }
