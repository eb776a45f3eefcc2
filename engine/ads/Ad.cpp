/*
 * Keeps the load flags of an advertisement and carries traffic both ways: Load and Destroy go out
 * to the provider, and the Notify functions bring its answers back. Once destroyed_ is set, these
 * functions return early. The flags change before the trace and the handlers run, so a handler
 * that asks IsLoaded or calls Load again works on the new state.
 */
#include "engine/ads/Ad.h"

#include "engine/ads/AdTrace.h"
#include "engine/ads/Ads.h"

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "unknown";
}

Ad::~Ad() {
  // Provider() makes a local provider when there is none, so without this check a late deletion
  // would create one just to forget this pointer.
  if (Ads::HasProvider()) Ads::Provider().Forget(this);
}

void Ad::Load(const AdRequest& request) {
  if (destroyed_) return;
  loaded_ = false;
  loading_ = true;
  // shared_from_this needs a shared_ptr that already owns the object, so Load cannot be called
  // from a constructor.
  Ads::Provider().Load(shared_from_this(), request);
}

void Ad::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
  Ads::Provider().Forget(this);
}

void Ad::NotifyLoaded() {
  if (destroyed_) return;
  loading_ = false;
  loaded_ = true;
  AdTrace::Note(format_, AdNotice::Loaded);
  OnAdLoaded.Invoke();
}

void Ad::NotifyFailedToLoad(const AdError& error) {
  if (destroyed_) return;
  loading_ = false;
  loaded_ = false;
  AdTrace::Note(format_, AdNotice::FailedToLoad);
  OnAdFailedToLoad.Invoke(error);
}

void Ad::NotifyClicked() {
  if (destroyed_) return;
  AdTrace::Note(format_, AdNotice::Clicked);
  OnAdClicked.Invoke();
}

void Ad::NotifyImpression(const AdImpression& impression) {
  if (destroyed_) return;
  AdTrace::Note(format_, AdNotice::Impression);
  OnAdImpression.Invoke(impression);
}

void Ad::NotifyLeftApplication() {
  if (destroyed_) return;
  AdTrace::Note(format_, AdNotice::LeftApplication);
  OnAdLeftApplication.Invoke();
}

void Ad::NotifyReturnedToApplication() {
  if (destroyed_) return;
  AdTrace::Note(format_, AdNotice::ReturnedToApplication);
  OnAdReturnedToApplication.Invoke();
}
