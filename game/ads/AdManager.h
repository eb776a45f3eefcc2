#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/Singleton.h"

class BannerView;
class InterstitialAd;
class RewardedAd;

// The one advertising manager, kept across scenes. It keeps an interstitial and a
// rewarded advertisement loaded in the background (asking again after every show,
// dismissal or failure), shows the interstitial on request as soon as one is ready,
// shows the rewarded one for the revive offer and reports its outcome, and shows a banner
// at the bottom left while the main menu is open. Every answer is written to the log.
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

  // Shows the interstitial as soon as one is loaded (waiting frame by frame, no limit).
  static void FullscreenShow();
  // Shows the current rewarded advertisement, loaded or not (a failure is reported).
  static void RewardedShow();
  static void BannerShow();
  static void HideBanner();

  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestBanner();
  int GetScreenWidthDp() const;
  void DisplayMessage(const std::string& message) const;

 protected:
  void AwakeSingleton() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static AdManager* Live(const char* operation);
  Routine ShowWhenLoaded();
  void DestroyBanner();
  bool registered_ = false;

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
