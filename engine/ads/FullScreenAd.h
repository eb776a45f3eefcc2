#pragma once

#include "engine/ads/Ad.h"

// An advertisement that covers the game until it is closed: interstitial or rewarded.
// A loaded advertisement shows once; load again (or make a new one) for the next show.
class FullScreenAd : public Ad {
 public:
  // Shows the loaded advertisement: OnAdShown, then OnAdDismissed when it closes; or
  // OnAdFailedToShow when it is not loaded or another one is on screen.
  void Show();
  bool IsShowing() const { return showing_; }

  AdEvent<> OnAdShown;
  AdEvent<> OnAdDismissed;
  AdEvent<const AdError&> OnAdFailedToShow;

  // Service side.
  void NotifyShowStarted();  // the advertisement is on screen (it is no longer loaded)
  void NotifyShown();
  void NotifyDismissed();  // delivered even after Destroy, once, when it was on screen
  void NotifyFailedToShow(const AdError& error);

 protected:
  using Ad::Ad;

 private:
  bool showing_ = false;
};
