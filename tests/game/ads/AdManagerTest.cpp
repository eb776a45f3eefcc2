#include <gtest/gtest.h>

#include "engine/ads/Ads.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ads/AdManager.h"
#include "tests/support/HeadlessGame.h"

namespace {
class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    AdSettings settings;
    settings.units = {{"interstitial", "i-unit"}, {"banner", "b-unit"}, {"rewarded", "r-unit"}};
    settings.loadDelaySeconds = 0.5;
    settings.interstitialSeconds = 1.0;
    settings.rewardedSeconds = 2.0;
    settings.reward = {1, "Revive"};
    Ads::SetSettings(settings);
    auto owned = std::make_unique<LocalAdProvider>(settings);
    provider = owned.get();
    Ads::SetProvider(std::move(owned));
    Ads::Privacy() = {};
    game.LoadScene("Menu", [] { GameObject::Create("Ads")->AddComponent<AdManager>(); });
    manager = AdManager::I();
  }
  ~AdManagerTest() override {
    AdManager::OnRewarded.Clear();
    AdManager::OnRewardedEror.Clear();
    Engine::Reset();
    Ads::SetProvider(nullptr);
    Ads::ResetSettings();
  }
  int Said(const std::string& text) const {
    int n = 0;
    for (const auto& line : capture.Lines()) n += line.level == LogLevel::Info && line.text == text ? 1 : 0;
    return n;
  }

  ConsoleCapture capture;
  HeadlessGame game;
  LocalAdProvider* provider = nullptr;
  AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, SetUpRequestsBothFullScreenFormatsAndKeepsItself) {
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(Ads::Privacy().ageRestrictedUser && Ads::Privacy().locationConsent && Ads::Privacy().userConsent);
  EXPECT_EQ(manager->interstitialId, "i-unit");
  EXPECT_EQ(manager->rewardedAd->UnitId(), "r-unit");
  EXPECT_EQ(Said("Interstitial is requested"), 1);
  EXPECT_EQ(Said("Rewarded Ad is requested"), 1);
  EXPECT_FALSE(AdManager::FullscreenLoaded);
  game.StepSeconds(0.6);
  EXPECT_TRUE(AdManager::FullscreenLoaded);
  EXPECT_TRUE(AdManager::RewardedLoaded);

  SceneManager::LoadScene("Menu");  // a second copy in the new scene removes itself
  game.StepFrames(1);
  EXPECT_EQ(AdManager::I(), manager);
  EXPECT_EQ(World::FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_TRUE(AdManager::FullscreenLoaded);
}

TEST_F(AdManagerTest, FullscreenShowWaitsForALoadedInterstitial) {
  provider->Settings().loadDelaySeconds = 3.0;
  manager->RequestInterstitial();
  AdManager::FullscreenShow();
  game.StepSeconds(2.0);
  EXPECT_EQ(provider->Showing(), nullptr);
  game.StepSeconds(1.2);
  ASSERT_NE(provider->Showing(), nullptr);
  EXPECT_EQ(provider->Showing()->Format(), AdFormat::Interstitial);
  game.StepSeconds(1.2);
  EXPECT_EQ(Said("HandleInterstitialShown event received"), 1);
  EXPECT_EQ(Said("HandleImpression event received with data: "
                 R"({"provider":"local","format":"interstitial","unit":"i-unit"})"),
            1);
  EXPECT_EQ(Said("HandleInterstitialDismissed event received"), 1);
  EXPECT_EQ(Said("Interstitial is requested"), 3) << "set-up, the test's request, after the dismissal";
}

TEST_F(AdManagerTest, ARewardThenADismissalRequestsTheRewardedAdTwice) {
  game.StepSeconds(0.6);
  capture.Clear();
  int rewards = 0;
  int requestsSeenByTheSubscriber = -1;
  AdManager::OnRewarded.Add(this, [&] {
    ++rewards;
    requestsSeenByTheSubscriber = Said("Rewarded Ad is requested");
  });
  AdManager::RewardedShow();
  game.StepSeconds(2.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(requestsSeenByTheSubscriber, 0) << "subscribers run before the next request";
  EXPECT_EQ(Said("HandleRewarded event received: amout = 1, type = Revive"), 1);
  EXPECT_EQ(Said("HandleRewardedAdDismissed event received"), 1);
  EXPECT_EQ(Said("Rewarded Ad is requested"), 2);
  game.StepSeconds(0.6);
  EXPECT_TRUE(AdManager::RewardedLoaded);
}

TEST_F(AdManagerTest, FailuresAreAnsweredWithANewRequestAndTheRevivePanelHearsOfAFailedShow) {
  game.StepSeconds(0.6);
  capture.Clear();
  int errors = 0;
  AdManager::OnRewardedEror.Add(this, [&] { ++errors; });
  provider->ForceShowFailures(1, "no screen");
  AdManager::RewardedShow();
  game.StepFrames(1);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Said("HandleRewardedAdFailedToShow event received with message: no screen"), 1);
  EXPECT_EQ(Said("Rewarded Ad is requested"), 1);

  provider->ForceLoadFailures(2, "no fill");
  manager->RequestInterstitial();
  game.StepSeconds(1.1);
  EXPECT_EQ(Said("HandleInterstitialFailedToLoad event received with message: no fill"), 1);
  EXPECT_EQ(Said("HandleRewardedAdFailedToLoad event received with message: no fill"), 1);
  EXPECT_EQ(Said("Interstitial is requested"), 2);
  EXPECT_EQ(Said("Rewarded Ad is requested"), 2);
  game.StepSeconds(0.6);
  EXPECT_TRUE(AdManager::FullscreenLoaded);

  // A rewarded show before anything loaded is a failed show too.
  manager->RequestRewardedAd();
  AdManager::RewardedShow();
  game.StepFrames(1);
  EXPECT_EQ(errors, 2);
}

TEST_F(AdManagerTest, TheBannerIsAThirdOfTheScreenAtTheBottomLeftWhileTheMenuIsOpen) {
  Screen::SetSize(411, 300);
  AdManager::BannerShow();
  EXPECT_EQ(Said("Banner is requested"), 1);
  ASSERT_NE(manager->banner, nullptr);
  EXPECT_EQ(manager->banner->Size(), AdSize::Flexible(137, 100));
  EXPECT_EQ(manager->banner->Position(), AdPosition::BottomLeft);
  game.StepSeconds(0.6);
  EXPECT_EQ(Said("HandleAdLoaded event received"), 1);
  EXPECT_EQ(provider->VisibleBanners().size(), 1u);
  AdManager::HideBanner();
  EXPECT_EQ(manager->banner, nullptr);
  EXPECT_TRUE(provider->VisibleBanners().empty());

  // A failed banner is only logged.
  provider->ForceLoadFailures(1, "later");
  AdManager::BannerShow();
  game.StepSeconds(0.6);
  EXPECT_EQ(Said("HandleAdFailedToLoad event received with message: later"), 1);
  EXPECT_EQ(Said("Banner is requested"), 2);
  Screen::Reset();
}

TEST_F(AdManagerTest, ClicksLeavingAndReturningAreLoggedAndAReturnRequestsEverything) {
  game.StepSeconds(0.6);
  capture.Clear();
  provider->Click(manager->interstitial.get());
  provider->LeaveApplication(manager->interstitial.get());
  provider->ReturnToApplication(manager->interstitial.get());
  game.StepFrames(1);
  EXPECT_EQ(Said("HandleAdClicked event received"), 1);
  EXPECT_EQ(Said("HandleLeftApplication event received"), 1);
  EXPECT_EQ(Said("HandleReturnedToApplication event received"), 1);
  EXPECT_EQ(Said("Interstitial is requested"), 1);
  EXPECT_EQ(Said("Rewarded Ad is requested"), 1);
  EXPECT_EQ(Said("Banner is requested"), 1);
}
}  // namespace
