#pragma once

#include <memory>

#include "engine/ads/AdRequest.h"

class Ad;
class FullScreenAd;

// The advertising service behind the ad objects: where loads and shows go. It delivers
// every answer as an event on the ad, later in the frame, on the main thread.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual void Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) = 0;
  virtual void Show(const std::shared_ptr<FullScreenAd>& ad) = 0;
  // The ad was destroyed (or is being deleted): drop everything pending for it.
  virtual void Forget(const Ad* ad) = 0;
};
