/*
 * Holds the provider, the settings and the privacy answers in one shared state. The provider and
 * the settings are made on first use: the first call to Provider without an installed one builds
 * the local provider, which in turn makes Settings read its file. To avoid that read, call
 * SetSettings or SetProvider before the first advertisement.
 */
#include "engine/ads/Ads.h"

#include "engine/ads/LocalAdProvider.h"
#include "engine/core/ServiceState.h"
#include "engine/resources/Resources.h"

namespace {
struct AdsState {
  std::unique_ptr<AdProvider> provider;
  std::unique_ptr<AdSettings> settings;
  AdPrivacy privacy;
};
ServiceState<AdsState> state("Ads");
}  // namespace

AdProvider& Ads::Provider() {
  if (!state->provider) state->provider = std::make_unique<LocalAdProvider>(Settings());
  return *state->provider;
}

// The previous provider is deleted here. Passing null makes the next Provider call build a local
// one.
void Ads::SetProvider(std::unique_ptr<AdProvider> provider) { state->provider = std::move(provider); }

// Looks at the pointer directly, so asking does not create a provider; a dynamic_cast of null
// gives null.
LocalAdProvider* Ads::Local() { return dynamic_cast<LocalAdProvider*>(state->provider.get()); }

const AdSettings& Ads::Settings() {
  if (!state->settings) {
    state->settings = std::make_unique<AdSettings>(AdSettings::LoadFile(Resources::AssetPath("Settings/Ads.json")));
  }
  return *state->settings;
}

void Ads::SetSettings(AdSettings settings) { state->settings = std::make_unique<AdSettings>(std::move(settings)); }

int Ads::ConvertPixelsToDp(float pixels) {
  // SetSettings does not check the density, so zero or less counts as 1 here. With density 2.625,
  // 320 pixels give 121.9, cut to 121.
  const double density = Settings().density > 0.0 ? Settings().density : 1.0;
  return static_cast<int>(static_cast<double>(pixels) / density);
}

float Ads::ConvertDpToPixels(float dp) { return static_cast<float>(static_cast<double>(dp) * Settings().density); }

bool Ads::HasProvider() { return state->provider != nullptr; }
void Ads::ResetSettings() { state->settings.reset(); }
void Ads::ResetState() { state.Reset(); }
AdPrivacy& Ads::Privacy() { return state->privacy; }
void Ads::SetAgeRestrictedUser(bool value) { state->privacy.ageRestrictedUser = value; }
void Ads::SetLocationConsent(bool value) { state->privacy.locationConsent = value; }
void Ads::SetUserConsent(bool value) { state->privacy.userConsent = value; }
