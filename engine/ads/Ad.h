#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

enum class AdFormat { Interstitial, Rewarded, Banner };

const char* AdFormatName(AdFormat format);

// One advertisement of the service for one ad unit. Create the concrete formats through
// their Create functions (they are shared: the service keeps an advertisement alive
// while it delivers an event to it). Events arrive on the main thread, after the frame's
// late updates, never during the call that caused them.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  virtual ~Ad();
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unitId_; }
  bool IsLoaded() const { return loaded_; }
  bool IsLoading() const { return loading_; }
  bool IsDestroyed() const { return destroyed_; }

  // Asks the service for an advertisement; answered by OnAdLoaded or OnAdFailedToLoad.
  // A second load while one is pending starts it again. Ignored once destroyed.
  void Load(const AdRequest& request = {});
  // Releases the advertisement: no more events arrive, except the dismissal of a
  // full-screen advertisement that is on screen (it stays until it is closed).
  void Destroy();

  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<> OnAdClicked;
  AdEvent<const AdImpression&> OnAdImpression;
  AdEvent<> OnAdLeftApplication;
  AdEvent<> OnAdReturnedToApplication;

  // Service side: deliver an event (dropped once destroyed).
  void NotifyLoaded();
  void NotifyFailedToLoad(const AdError& error);
  void NotifyClicked();
  void NotifyImpression(const AdImpression& impression);
  void NotifyLeftApplication();
  void NotifyReturnedToApplication();

 protected:
  Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
  void SetLoaded(bool value) { loaded_ = value; }

 private:
  AdFormat format_;
  std::string unitId_;
  bool loaded_ = false;
  bool loading_ = false;
  bool destroyed_ = false;
};
