/*
 * Creates the advertising provider and the settings when they are first asked for, and converts
 * between physical and density-independent pixels.
 */
#include "engine/ads/Ads.h"

#include "engine/ads/LocalAdProvider.h"
#include "engine/resources/Resources.h"

AdProvider& Ads::Provider() {
  if (!provider_) provider_ = std::make_unique<LocalAdProvider>(Settings());
  return *provider_;
}

void Ads::SetProvider(std::unique_ptr<AdProvider> provider) { provider_ = std::move(provider); }

// Creates nothing, so the result is null while no provider exists.
LocalAdProvider* Ads::Local() { return dynamic_cast<LocalAdProvider*>(provider_.get()); }

const AdSettings& Ads::Settings() {
  if (!settings_) {
    settings_ = std::make_unique<AdSettings>(AdSettings::LoadFile(Resources::AssetPath("Settings/Ads.json")));
  }
  return *settings_;
}

void Ads::SetSettings(AdSettings settings) { settings_ = std::make_unique<AdSettings>(std::move(settings)); }

// The cast drops the fraction: 101 pixels at density 2.0 give 50. A density of zero or less counts
// as 1.
int Ads::ConvertPixelsToDp(float pixels) {
  const double density = Settings().density > 0.0 ? Settings().density : 1.0;
  return static_cast<int>(static_cast<double>(pixels) / density);
}

float Ads::ConvertDpToPixels(float dp) { return static_cast<float>(static_cast<double>(dp) * Settings().density); }
