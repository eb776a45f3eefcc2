/*
 * Drives the game's advertisement manager against a local provider in a headless game and reads
 * back what it did from captured console lines, provider state and the manager's static flags.
 * Each test starts from a freshly loaded menu scene in which the manager has already requested an
 * interstitial and a rewarded ad. The tests then change load times or force failures on the
 * provider, call the show or request methods, and step the game clock past the moment of interest.
 * Log counts accumulate until the capture is cleared, so an expected count covers everything since
 * the last clear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ads/Ads.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ads/AdManager.h"
#include "tests/support/HeadlessGame.h"

namespace {
// The capture is declared before the game, so it is built first and already listens when the
// constructor loads the scene; the set-up requests are counted because of that. The constructor
// installs settings and provider before the scene load, since the manager makes its first requests
// during it.
class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    AdSettings settings;
    settings.units = {{"interstitial", "i-unit"}, {"banner", "b-unit"}, {"rewarded", "r-unit"}};
    settings.loadDelaySeconds = 0.5;
    settings.interstitialReloadSeconds = 0.0;  // the manager's own timing, without the network's pacing
    settings.interstitialSeconds = 1.0;
    settings.rewardedSeconds = 2.0;
    settings.reward = {1, "Revive"};
    Ads::SetSettings(settings);
    auto owned = std::make_unique<LocalAdProvider>(settings);
    // Taken before the move below hands ownership to Ads; the tests keep only this plain pointer
    // to steer the provider.
    provider = owned.get();
    Ads::SetProvider(std::move(owned));
    Ads::Privacy() = {};
    game.LoadScene("Menu", [] { GameObject::Create("Ads")->AddComponent<AdManager>(); });
    manager = AdManager::I();
  }
  // Counts Info lines equal to the whole text; a line of another level or with anything appended
  // does not count.
  int Said(const std::string& text) const {
    int n = 0;
    for (const auto& line : capture.Lines()) n += line.level == LogLevel::Info && line.text == text ? 1 : 0;
    return n;
  }
  // Like Said, but a line counts when it begins with the text: rfind with position 0 can match
  // only at the start. It serves messages that end in a variable reason.
  int SaidStarting(const std::string& text) const {
    int n = 0;
    for (const auto& line : capture.Lines()) n += line.level == LogLevel::Info && line.text.rfind(text, 0) == 0 ? 1 : 0;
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
  // Loads take 0.5 s here, so 0.6 s carries both set-up requests past completion.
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
  // Starts at -1 so that a subscriber that never ran can't be mistaken for one that saw no
  // requests.
  int requestsSeenByTheSubscriber = -1;
  AdManager::OnRewarded.Add(this, [&] {
    ++rewards;
    requestsSeenByTheSubscriber = Said("Rewarded Ad is requested");
  });
  AdManager::RewardedShow();
  // The rewarded ad runs for 2 s, so this step covers both the reward and the dismissal. Each of
  // them asks for a new ad, hence the two requests expected below.
  game.StepSeconds(2.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(requestsSeenByTheSubscriber, 0) << "subscribers run before the next request";
  EXPECT_EQ(Said("HandleRewarded event received: amout = 1, type = Revive"), 1);
  EXPECT_EQ(Said("HandleRewardedAdDismissed event received"), 1);
  EXPECT_EQ(Said("Rewarded Ad is requested"), 2);
  game.StepSeconds(0.6);
  EXPECT_TRUE(AdManager::RewardedLoaded);
}

// Checks show failures first, then load failures. A failed show is answered with a request at
// once, while a failed load is answered only after a delay.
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

  // Two failures for two loads: the rewarded request made after the failed show is still loading
  // and takes one, the interstitial requested next takes the other.
  provider->ForceLoadFailures(2, "no fill");
  manager->RequestInterstitial();
  // Both loads fail about 0.5 s in and their retries are due at about 1.5 s, so at 1.1 s the
  // counts still stand at one. The next step reaches 2.1 s, and the one after it passes the end of
  // the second load.
  game.StepSeconds(1.1);
  EXPECT_EQ(Said("HandleInterstitialFailedToLoad event received with message: no fill"), 1);
  EXPECT_EQ(Said("HandleRewardedAdFailedToLoad event received with message: no fill"), 1);
  EXPECT_EQ(Said("Interstitial is requested"), 1) << "asked again a second after the failure, not at once";
  EXPECT_EQ(Said("Rewarded Ad is requested"), 1);
  game.StepSeconds(1.0);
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
  // The width is 411 / 3 = 137. The height is 100 here and also in the safe-area test, whose
  // screen is much taller, so only the width follows the screen.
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
  // Counts both BannerShow calls, since the capture was not cleared in between.
  EXPECT_EQ(Said("Banner is requested"), 2);
}

TEST_F(AdManagerTest, ClicksLeavingAndReturningAreLoggedAndAReturnAsksForABannerOnlyWhereOneWasUp) {
  game.StepSeconds(0.6);
  // Drops the set-up requests, so the single request of each full-screen format expected below can
  // come only from the return to the program.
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
  EXPECT_EQ(Said("Banner is requested"), 0) << "outside the menu a banner would cover the battle";
  EXPECT_EQ(manager->banner, nullptr);

  // The menu's banner was clicked: coming back puts a new one in its place.
  AdManager::BannerShow();
  game.StepSeconds(0.6);
  capture.Clear();
  provider->Click(manager->banner.get());
  provider->LeaveApplication(manager->banner.get());
  provider->ReturnToApplication(manager->banner.get());
  game.StepFrames(1);
  EXPECT_EQ(Said("Banner is requested"), 1);
  game.StepSeconds(0.6);
  // One visible banner, not two: the replacement must not leave the clicked one up beside it.
  EXPECT_EQ(provider->VisibleBanners().size(), 1u);
  AdManager::HideBanner();
}

// With a density of 2 the safe width gives 411 units and a banner of 137. The whole 1280-pixel
// screen would give 640 units and a banner of 213, so the two sources can't be confused.
TEST_F(AdManagerTest, TheBannerIsAThirdOfTheSafeAreaNotOfTheWholeScreen) {
  AdSettings settings = Ads::Settings();
  settings.density = 2.0;
  Ads::SetSettings(settings);
  Screen::SetSize(1280, 720);
  Device::SetSafeArea({40.0f, 0.0f, 822.9f, 700.0f});  // 822 pixels: 411 density-independent ones
  EXPECT_EQ(manager->GetScreenWidthDp(), 411);
  AdManager::BannerShow();
  ASSERT_NE(manager->banner, nullptr);
  EXPECT_EQ(manager->banner->Size(), AdSize::Flexible(137, 100));
  AdManager::HideBanner();
}

// Each case starts a load and a show request together and notes when the ad first appears. In the
// last case the first request would give up at 5 s, but the one made at 2 s waits until 7 s, so a
// load at 6 s is still shown.
TEST_F(AdManagerTest, AShowRequestWaitsFiveSecondsOfRealTimeForAnInterstitial) {
  struct Case {
    const char* name;
    double loadSeconds;      // from the request, made together with the first show request
    double secondRequestAt;  // another show request this long after the first; 0 for none
    bool gamePaused;
    double shownAfter;  // seconds after the first show request; -1: never
  };
  const Case cases[] = {
      {"loads within the limit", 4.5, 0.0, false, 4.5},
      {"loads after the limit", 5.5, 0.0, false, -1.0},
      {"game time stands still: the limit is in real time", 5.5, 0.0, true, -1.0},
      {"a later request waits until its own limit", 6.0, 2.0, false, 6.0},
  };
  const double frame = game.frameSeconds;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    provider->Settings().loadDelaySeconds = c.loadSeconds;
    // Needed in every case: an ad left loaded by the set-up or the previous case would show at
    // once and hide the wait.
    manager->RequestInterstitial();
    Time::timeScale = c.gamePaused ? 0.0f : 1.0f;
    capture.Clear();
    const double start = Time::realtimeAsDouble;
    AdManager::FullscreenShow();
    bool secondSent = c.secondRequestAt <= 0.0;
    double shownAfter = -1.0;
    // Twelve seconds lie beyond every load time and limit in the table, so an ad that has not
    // appeared by then counts as never shown.
    while (Time::realtimeAsDouble - start < 12.0) {
      game.StepFrames(1);
      // The small tolerance keeps rounding in the summed frame times from pushing the second
      // request one frame later.
      if (!secondSent && Time::realtimeAsDouble - start >= c.secondRequestAt - 1e-9) {
        AdManager::FullscreenShow();
        secondSent = true;
      }
      if (shownAfter < 0.0 && provider->Showing() != nullptr) shownAfter = Time::realtimeAsDouble - start;
    }
    if (c.shownAfter < 0.0) {
      EXPECT_LT(shownAfter, 0.0) << "an interstitial came up " << shownAfter << " s after the request";
      EXPECT_EQ(Said("Interstitial was not ready in time; not shown"), 1);
      // This also holds in the paused case, so the provider's load has to run on real time as
      // well.
      EXPECT_TRUE(AdManager::FullscreenLoaded) << "the late one stays for the next request";
      AdManager::FullscreenShow();
      EXPECT_NE(provider->Showing(), nullptr) << "a loaded one shows at the call";
    } else {
      EXPECT_NEAR(shownAfter, c.shownAfter, 2 * frame);
      EXPECT_EQ(Said("HandleInterstitialShown event received"), 1);
    }
    Time::timeScale = 1.0f;
    game.StepSeconds(2.0);  // the placeholder closes by itself
    ASSERT_EQ(provider->Showing(), nullptr);
  }
}

// The ad loads at 2 s, closes at 3 s, and its successor is loaded at 5 s. The requests made at 1 s
// would wait until 6 s, so if they were kept separately the successor would be shown too; one
// showing must settle all three.
TEST_F(AdManagerTest, ShowRequestsWaitAsOneAndTheShownInterstitialCountsAsUsed) {
  provider->Settings().loadDelaySeconds = 2.0;
  manager->RequestInterstitial();
  AdManager::FullscreenShow();  // say from the menu, then twice more before anything loaded
  game.StepSeconds(1.0);
  AdManager::FullscreenShow();
  AdManager::FullscreenShow();
  game.StepSeconds(1.1);
  ASSERT_NE(provider->Showing(), nullptr);
  EXPECT_FALSE(AdManager::FullscreenLoaded) << "the advertisement on screen is not ready for another show";
  game.StepSeconds(10.0);  // dismissed after a second, the next one loaded two seconds later
  EXPECT_EQ(Said("HandleInterstitialShown event received"), 1);
  EXPECT_EQ(SaidStarting("HandleInterstitialFailedToShow"), 0);
  EXPECT_TRUE(AdManager::FullscreenLoaded) << "the next one waits for the next request";
  EXPECT_EQ(provider->Showing(), nullptr);
}

TEST_F(AdManagerTest, FailedLoadsAreAskedAgainAfterADoublingDelayOfAtMostAMinute) {
  game.StepSeconds(0.6);
  capture.Clear();
  std::vector<double> requestedAt;
  std::vector<double> failedAt;
  // Notes the current time for each new request or failure line. It has to run after every frame,
  // because a line seen later would get a later time.
  auto watch = [&] {
    while (static_cast<int>(requestedAt.size()) < Said("Interstitial is requested")) {
      requestedAt.push_back(Time::realtimeAsDouble);
    }
    while (static_cast<int>(failedAt.size()) < SaidStarting("HandleInterstitialFailedToLoad")) {
      failedAt.push_back(Time::realtimeAsDouble);
    }
  };
  // Doubling gives 64 after 32, which the limit cuts to 60. Nine failures therefore take 243 s of
  // waiting plus ten loads of 0.5 s, about 248 s, well inside the loop's bound of 400.
  const std::vector<double> delays = {1, 2, 4, 8, 16, 32, 60, 60, 60};
  provider->ForceLoadFailures(static_cast<int>(delays.size()), "no fill");
  manager->RequestInterstitial();
  watch();
  while (!AdManager::FullscreenLoaded && Time::realtimeAsDouble < 400.0) {
    game.StepFrames(1);
    watch();
  }
  ASSERT_TRUE(AdManager::FullscreenLoaded);
  ASSERT_EQ(failedAt.size(), delays.size());
  // One more request than failures: the first was made by the test, and each failure led to one
  // retry, the last of which loaded.
  ASSERT_EQ(requestedAt.size(), delays.size() + 1);
  for (std::size_t i = 0; i < delays.size(); ++i) {
    EXPECT_NEAR(requestedAt[i + 1] - failedAt[i], delays[i], game.frameSeconds) << "after failure " << i + 1;
  }
  EXPECT_EQ(Said("Rewarded Ad is requested"), 0) << "each format keeps its own delay";

  // After a load the delay starts again at a second.
  provider->ForceLoadFailures(1, "no fill");
  // The capture and both time lists are emptied together, because the watcher compares list sizes
  // with line counts; old times left in a list would keep new lines from being noted.
  capture.Clear();
  requestedAt.clear();
  failedAt.clear();
  manager->RequestInterstitial();
  watch();
  for (int frame = 0; frame < 51; ++frame) {  // 1.7 s
    game.StepFrames(1);
    watch();
  }
  ASSERT_EQ(requestedAt.size(), 2u);
  EXPECT_NEAR(requestedAt[1] - failedAt[0], 1.0, game.frameSeconds);
  game.StepSeconds(0.6);
  ASSERT_TRUE(AdManager::FullscreenLoaded);

  // A request made while a retry waits (a return to the program) takes its place.
  provider->ForceLoadFailures(1, "no fill");
  capture.Clear();
  manager->RequestInterstitial();
  // The retry is now due at 1.5 s. The request below, made at 0.8 s, loads at 1.3 s; a retry that
  // survived it would add a third request line before the test ends at 2.8 s.
  game.StepSeconds(0.8);  // failed at 0.5 s
  manager->RequestInterstitial();
  game.StepSeconds(2.0);
  EXPECT_EQ(Said("Interstitial is requested"), 2) << "the waiting retry was dropped";
  EXPECT_TRUE(AdManager::FullscreenLoaded);
}
}  // namespace
