/*
 * Keeps advertisements loaded by reacting to the ad service's events: enabling the manager
 * requests an interstitial and a rewarded one, and the handlers for dismissal, failure and return
 * to the application lead back to the Request methods, which replace the old object with a new
 * one. Failed loads of these two go through RetryLater, a routine that waits before requesting
 * again. The static entry points find the live manager first; FullscreenShow then leaves the
 * showing to a routine that polls FullscreenLoaded, the flag set by the load handler. Disabling
 * stops the routines, while destruction releases the advertisement objects.
 */
#include "game/ads/AdManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ads/Ads.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
// A handler that reaches the manager only while it lives: the service may still deliver
// an event (the dismissal of an advertisement on screen) after the manager is gone.
template <class... Args>
std::function<void(Args...)> To(AdManager* manager, void (AdManager::*handler)(Args...)) {
  Ref<AdManager> self(manager);
  return [self, handler](Args... args) {
    if (AdManager* m = self.Get()) (m->*handler)(args...);
  };
}
}  // namespace

// Looks up the manager for a static entry point and logs the operation's name when there is none;
// callers must still check for null.
AdManager* AdManager::Live(const char* operation) {
  AdManager* manager = I();
  if (manager == nullptr) Console::Warning(std::string("AdManager.") + operation + ": no ad manager in the game");
  return manager;
}

void AdManager::AwakeSingleton() {
  // Marks this instance as the accepted one; OnDestroy cleans up only where it is set.
  registered_ = true;
  Ads::SetAgeRestrictedUser(true);
  Ads::SetLocationConsent(true);
  Ads::SetUserConsent(true);
  const AdSettings& settings = Ads::Settings();
  // The Request methods create their objects with these identifiers, so they must be filled in
  // before the first request.
  interstitialId = settings.UnitId("interstitial");
  bannerId = settings.UnitId("banner");
  rewardedId = settings.UnitId("rewarded");
  // The flags are static and can outlast a manager, so a new one starts by clearing them.
  FullscreenLoaded = false;
  RewardedLoaded = false;
  // Kept objects must be roots.
  if (gameObject()->transform()->parent() != nullptr) gameObject()->transform()->SetParent(nullptr);
  KeepAcrossScenes(gameObject());
}

// Enabling again after a disable also starts over: both advertisements are replaced, even if they
// were loaded.
void AdManager::OnEnable() {
  RequestInterstitial();
  RequestRewardedAd();
}

void AdManager::OnDisable() {
  // Routines end with the object's activity; a disabled manager leaves none behind either.
  StopRoutine(showRoutine_);
  showRoutine_ = {};
  // Only the waiting routine is dropped. nextDelay stays as it was, so failures after a new enable
  // go on from the longer delay.
  CancelRetry(interstitialRetry_);
  CancelRetry(rewardedRetry_);
}

void AdManager::OnDestroy() {
  if (!registered_) return;  // a second copy, destroyed at creation: the live one's state stays
  // The objects are told to destroy themselves before the references go, since resetting a shared
  // pointer drops only this owner's share.
  if (interstitial) interstitial->Destroy();
  if (rewardedAd) rewardedAd->Destroy();
  DestroyBanner();
  interstitial.reset();
  rewardedAd.reset();
  FullscreenLoaded = false;
  RewardedLoaded = false;
}

void AdManager::FullscreenShow() {
  AdManager* manager = Live("FullscreenShow");
  if (manager == nullptr) return;
  // Real time: game time stands still while a full-screen advertisement is up.
  manager->showDeadline_ = Time::realtimeAsDouble + kShowWaitSeconds;
  manager->showScene_ = SceneManager::GetActiveScene().handle();
  // The deadline and scene were stored before this test, so a routine already waiting picks them
  // up on its next pass. A call at 10 s sets the limit to 15 s; another at 13 s moves it to 18 s
  // without a second routine.
  if (RoutineScheduler::IsRunning(manager->showRoutine_)) return;
  manager->showRoutine_ = manager->StartRoutine(manager->ShowWhenLoaded());
}

Routine AdManager::ShowWhenLoaded() {
  while (true) {
    // Tested before the loaded flag, so an advertisement that becomes ready in the frame the scene
    // changes is kept and not shown.
    if (SceneManager::GetActiveScene().handle() != showScene_) {
      DisplayMessage("Interstitial request dropped: its scene has closed");
      co_return;
    }
    if (FullscreenLoaded && interstitial) {
      // This advertisement shows once: nothing may try to show it again.
      FullscreenLoaded = false;
      // The flag stays false until a later load succeeds; the handlers for dismissal and failure
      // to show request the replacement.
      interstitial->Show();
      co_return;
    }
    // Tested after the loaded flag, so an advertisement found ready on the pass that crosses the
    // deadline is still shown.
    if (Time::realtimeAsDouble > showDeadline_) {
      DisplayMessage("Interstitial was not ready in time; not shown");
      co_return;
    }
    co_await NextFrame{};
  }
}

void AdManager::RewardedShow() {
  AdManager* manager = Live("RewardedShow");
  // RewardedLoaded is not consulted: an object that has not finished loading is asked to show as
  // well, and HandleRewardedAdFailedToShow passes on a reported failure.
  if (manager != nullptr && manager->rewardedAd) {
    manager->rewardedAd->Show();
    return;
  }
  // Nothing to show: the offer hears of the failure instead of waiting for ever.
  if (!OnRewardedEror.Empty()) OnRewardedEror.Invoke();
}

void AdManager::BannerShow() {
  if (AdManager* manager = Live("BannerShow")) manager->RequestBanner();
}

void AdManager::HideBanner() {
  // Uses I() rather than Live, so hiding without a manager passes without a warning: there is no
  // banner to take down.
  if (AdManager* manager = I()) manager->DestroyBanner();
}

void AdManager::DestroyBanner() {
  if (banner) banner->Destroy();
  banner.reset();
}

void AdManager::RequestInterstitial() {
  // A retry still waiting would later destroy the object created here and start again, so it is
  // cancelled first.
  CancelRetry(interstitialRetry_);
  // The old object's load says nothing about the new one; ShowWhenLoaded must wait for the new
  // answer.
  FullscreenLoaded = false;
  if (interstitial) interstitial->Destroy();
  interstitial = InterstitialAd::Create(interstitialId);
  // Handlers are attached before Load, so an answer cannot arrive before there is something to
  // receive it.
  interstitial->OnAdLoaded.Add(To(this, &AdManager::HandleInterstitialLoaded));
  interstitial->OnAdFailedToLoad.Add(To(this, &AdManager::HandleInterstitialFailedToLoad));
  interstitial->OnAdReturnedToApplication.Add(To(this, &AdManager::HandleReturnedToApplication));
  interstitial->OnAdLeftApplication.Add(To(this, &AdManager::HandleLeftApplication));
  interstitial->OnAdClicked.Add(To(this, &AdManager::HandleAdClicked));
  interstitial->OnAdShown.Add(To(this, &AdManager::HandleInterstitialShown));
  interstitial->OnAdDismissed.Add(To(this, &AdManager::HandleInterstitialDismissed));
  interstitial->OnAdImpression.Add(To(this, &AdManager::HandleImpression));
  interstitial->OnAdFailedToShow.Add(To(this, &AdManager::HandleInterstitialFailedToShow));
  interstitial->Load(AdRequest{});
  DisplayMessage("Interstitial is requested");
}

void AdManager::RequestRewardedAd() {
  // Same order as for the interstitial: cancel the retry, clear the flag, replace the object,
  // attach handlers, then load.
  CancelRetry(rewardedRetry_);
  RewardedLoaded = false;
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = RewardedAd::Create(rewardedId);
  rewardedAd->OnAdLoaded.Add(To(this, &AdManager::HandleRewardedAdLoaded));
  rewardedAd->OnAdFailedToLoad.Add(To(this, &AdManager::HandleRewardedAdFailedToLoad));
  rewardedAd->OnAdReturnedToApplication.Add(To(this, &AdManager::HandleReturnedToApplication));
  rewardedAd->OnAdLeftApplication.Add(To(this, &AdManager::HandleLeftApplication));
  rewardedAd->OnAdClicked.Add(To(this, &AdManager::HandleAdClicked));
  rewardedAd->OnAdShown.Add(To(this, &AdManager::HandleRewardedAdShown));
  rewardedAd->OnAdDismissed.Add(To(this, &AdManager::HandleRewardedAdDismissed));
  rewardedAd->OnAdImpression.Add(To(this, &AdManager::HandleImpression));
  rewardedAd->OnUserEarnedReward.Add(To(this, &AdManager::HandleRewarded));
  rewardedAd->OnAdFailedToShow.Add(To(this, &AdManager::HandleRewardedAdFailedToShow));
  rewardedAd->Load(AdRequest{});
  DisplayMessage("Rewarded Ad is requested");
}

void AdManager::RequestBanner() {
  // Takes down the current banner first, so there is one at most. The new one appears when
  // HandleAdLoaded shows it.
  DestroyBanner();
  // A third of the safe area's width, rounded down: 1000 dp gives 333.
  const int width = GetScreenWidthDp() / 3;
  const AdSize size = AdSize::Flexible(width, 100);
  banner = BannerView::Create(bannerId, size, AdPosition::BottomLeft);
  banner->OnAdLoaded.Add(To(this, &AdManager::HandleAdLoaded));
  banner->OnAdFailedToLoad.Add(To(this, &AdManager::HandleAdFailedToLoad));
  banner->OnAdReturnedToApplication.Add(To(this, &AdManager::HandleReturnedToApplication));
  banner->OnAdLeftApplication.Add(To(this, &AdManager::HandleLeftApplication));
  banner->OnAdClicked.Add(To(this, &AdManager::HandleAdClicked));
  banner->OnAdImpression.Add(To(this, &AdManager::HandleImpression));
  banner->Load(AdRequest{});
  DisplayMessage("Banner is requested");
}

int AdManager::GetScreenWidthDp() const {
  const int pixels = static_cast<int>(Device::SafeArea().width);
  return Ads::ConvertPixelsToDp(static_cast<float>(pixels));
}

void AdManager::RetryLater(AdFormat format) {
  LoadRetry& retry = RetryOf(format);
  // Leaves at most one waiting retry for a format.
  CancelRetry(retry);
  // This wait uses the stored delay and the doubled one is kept for the next failure: 1, 2, 4, 8,
  // 16, 32, then 60 seconds from there on, as 64 exceeds the cap.
  const double delay = retry.nextDelay;
  retry.nextDelay = std::min(delay * 2.0, kMaxRetrySeconds);
  retry.routine = StartRoutine(RequestAfter(format, delay));
}

void AdManager::CancelRetry(LoadRetry& retry) {
  StopRoutine(retry.routine);
  retry.routine = {};
}

Routine AdManager::RequestAfter(AdFormat format, double seconds) {
  co_await WaitRealSeconds(seconds);
  // The handle is cleared before the request because the Request methods call CancelRetry, which
  // would otherwise stop this very routine while it is running.
  RetryOf(format).routine = {};
  if (format == AdFormat::Interstitial) {
    RequestInterstitial();
  } else {
    RequestRewardedAd();
  }
}

void AdManager::DisplayMessage(const std::string& message) const { Console::Info(message); }

void AdManager::HandleInterstitialLoaded() {
  FullscreenLoaded = true;
  // One successful load ends the series of failures, so the next failure waits only the first
  // delay again.
  interstitialRetry_.nextDelay = kFirstRetrySeconds;
}

void AdManager::HandleInterstitialFailedToLoad(const AdError& error) {
  RetryLater(AdFormat::Interstitial);
  DisplayMessage("HandleInterstitialFailedToLoad event received with message: " + error.GetMessage());
}

void AdManager::HandleInterstitialShown() { DisplayMessage("HandleInterstitialShown event received"); }

void AdManager::HandleInterstitialDismissed() {
  RequestInterstitial();
  DisplayMessage("HandleInterstitialDismissed event received");
}

void AdManager::HandleInterstitialFailedToShow(const AdError& error) {
  // No delay here: the growing wait applies to failed loads, and if this new load fails,
  // RetryLater takes over.
  RequestInterstitial();
  DisplayMessage("HandleInterstitialFailedToShow event received with message: " + error.GetMessage());
}

void AdManager::HandleRewardedAdLoaded() {
  RewardedLoaded = true;
  rewardedRetry_.nextDelay = kFirstRetrySeconds;
}

void AdManager::HandleRewardedAdFailedToLoad(const AdError& error) {
  RetryLater(AdFormat::Rewarded);
  DisplayMessage("HandleRewardedAdFailedToLoad event received with message: " + error.GetMessage());
}

void AdManager::HandleRewardedAdShown() { DisplayMessage("HandleRewardedAdShown event received"); }

void AdManager::HandleRewardedAdDismissed() {
  RequestRewardedAd();
  DisplayMessage("HandleRewardedAdDismissed event received");
}

void AdManager::HandleRewarded(const AdReward& reward) {
  // Listeners hear of the reward before the advertisement is replaced. The event may have no
  // listeners, hence the test.
  if (!OnRewarded.Empty()) OnRewarded.Invoke();
  RequestRewardedAd();
  DisplayMessage(fmt::format("HandleRewarded event received: amout = {}, type = {}", reward.amount, reward.type));
}

void AdManager::HandleRewardedAdFailedToShow(const AdError& error) {
  // The same event RewardedShow raises when it has nothing to show, so the offer needs only one
  // way to handle failure.
  if (!OnRewardedEror.Empty()) OnRewardedEror.Invoke();
  RequestRewardedAd();
  DisplayMessage("HandleRewardedAdFailedToShow event received with message: " + error.GetMessage());
}

void AdManager::HandleAdLoaded() {
  DisplayMessage("HandleAdLoaded event received");
  // HideBanner may have removed the banner between the request and this answer.
  if (banner) banner->Show();
}

// Banners have no retry: after a failure the next attempt comes with BannerShow, or on return to
// the application while the banner object still exists.
void AdManager::HandleAdFailedToLoad(const AdError& error) {
  DisplayMessage("HandleAdFailedToLoad event received with message: " + error.GetMessage());
}

void AdManager::HandleLeftApplication() { DisplayMessage("HandleLeftApplication event received"); }

void AdManager::HandleReturnedToApplication() {
  // Both are replaced even if loaded, so the loaded flags are false until the new answers come. A
  // show request still waiting can take the new interstitial if it loads in time.
  RequestInterstitial();
  RequestRewardedAd();
  // A new banner only where one was up: outside the menu it would cover the battle.
  if (banner) RequestBanner();
  DisplayMessage("HandleReturnedToApplication event received");
}

void AdManager::HandleAdClicked() { DisplayMessage("HandleAdClicked event received"); }

void AdManager::HandleImpression(const AdImpression& impression) {
  DisplayMessage("HandleImpression event received with data: " + impression.rawData);
}
