/*
 * Defines the full-screen ad that carries the Interstitial format and adds no behaviour of its own
 * to FullScreenAd.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/ads/FullScreenAd.h"

// A full-screen advertisement shown between moments of play.
class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string unitId) {
    // The private constructor rules out make_shared.
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
  }

 private:
  explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};
