#pragma once

#include <memory>
#include <string>

#include "engine/ads/Ad.h"
#include "engine/ads/AdRequest.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/Singleton.h"

class BannerView;
class InterstitialAd;
class RewardedAd;

// The one advertising manager, kept across scenes. It keeps an interstitial and a
// rewarded advertisement loaded in the background (asking again after every show or
// dismissal, and after a failed load with a growing delay), shows the interstitial on
// request when one is ready within a few seconds, shows the rewarded one for the revive
// offer and reports its outcome, and shows a banner at the bottom left while the main menu
// is open. Every answer is written to the log.
class AdManager : public Singleton<AdManager> {
 public:
  std::shared_ptr<BannerView> banner;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewardedAd;
  // Ad unit identifiers: deployment settings (Settings/Ads.json), read at set-up.
  std::string interstitialId;
  std::string bannerId;
  std::string rewardedId;

  static inline bool FullscreenLoaded = false;
  static inline bool RewardedLoaded = false;
  // Called when the viewer has earned the reward / when the rewarded one could not show.
  static inline Multicast<> OnRewarded;
  static inline Multicast<> OnRewardedEror;

  // Real seconds a show request waits for an interstitial to load; one that loads later is
  // kept for the next request (by then the moment for it has passed).
  static constexpr double kShowWaitSeconds = 5.0;
  // Real seconds before a failed load is asked again: the first delay, doubled after every
  // further failure of that format up to the cap, back to the first after a load.
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 60.0;

  // Shows the interstitial if one is loaded now or within kShowWaitSeconds, while the scene
  // that asked is still the active one: a request still waiting when its scene closes is
  // dropped, so none opens in the middle of the next scene. There is at most one waiting
  // request: a call while one waits lets it wait until this call's limit, for its scene.
  static void FullscreenShow();
  // Shows the current rewarded advertisement, loaded or not (a failure is reported).
  static void RewardedShow();
  // The banner lives from BannerShow to HideBanner (the main menu's lifetime).
  static void BannerShow();
  static void HideBanner();

  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestBanner();
  // The width of the screen's safe area in density-independent pixels.
  int GetScreenWidthDp() const;
  void DisplayMessage(const std::string& message) const;

 protected:
  void AwakeSingleton() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // A failed format's next request: the routine that waits for it and the delay after the
  // next failure.
  struct LoadRetry {
    RoutineHandle routine;
    double nextDelay = kFirstRetrySeconds;
  };

  static AdManager* Live(const char* operation);
  Routine ShowWhenLoaded();
  Routine RequestAfter(AdFormat format, double seconds);
  void RetryLater(AdFormat format);
  void CancelRetry(LoadRetry& retry);
  LoadRetry& RetryOf(AdFormat format) { return format == AdFormat::Interstitial ? interstitialRetry_ : rewardedRetry_; }
  void DestroyBanner();
  bool registered_ = false;
  RoutineHandle showRoutine_;
  double showDeadline_ = 0.0;  // on the real-time clock
  int showScene_ = 0;          // the handle of the scene the waiting request belongs to
  LoadRetry interstitialRetry_;
  LoadRetry rewardedRetry_;

  // Answers to the service's events.
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const AdError& error);
  void HandleInterstitialShown();
  void HandleInterstitialDismissed();
  void HandleInterstitialFailedToShow(const AdError& error);
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const AdError& error);
  void HandleRewardedAdShown();
  void HandleRewardedAdDismissed();
  void HandleRewarded(const AdReward& reward);
  void HandleRewardedAdFailedToShow(const AdError& error);
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const AdError& error);
  void HandleLeftApplication();
  void HandleReturnedToApplication();
  void HandleAdClicked();
  void HandleImpression(const AdImpression& impression);
};
