/*
 * Adds the showing state to an advertisement: Show passes the request to the provider, which
 * answers through the Notify functions. NotifyShowStarted must come before NotifyDismissed, which
 * does nothing unless showing_ is set.
 */
#include "engine/ads/FullScreenAd.h"

#include "engine/ads/AdTrace.h"
#include "engine/ads/Ads.h"

void FullScreenAd::Show() {
  if (IsDestroyed()) return;
  Ads::Provider().Show(std::static_pointer_cast<FullScreenAd>(shared_from_this()));
}

void FullScreenAd::NotifyShowStarted() {
  showing_ = true;
  SetLoaded(false);
}

void FullScreenAd::NotifyShown() {
  if (IsDestroyed()) return;
  AdTrace::Note(Format(), AdNotice::Shown);
  OnAdShown.Invoke();
}

void FullScreenAd::NotifyDismissed() {
  if (!showing_) return;
  // Cleared before the handlers run, so a repeated dismissal is dropped.
  showing_ = false;
  AdTrace::Note(Format(), AdNotice::Dismissed);
  OnAdDismissed.Invoke();
}

void FullScreenAd::NotifyFailedToShow(const AdError& error) {
  if (IsDestroyed()) return;
  AdTrace::Note(Format(), AdNotice::FailedToShow);
  OnAdFailedToShow.Invoke(error);
}
