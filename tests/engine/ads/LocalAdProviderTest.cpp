/*
 * Drives the ad classes against LocalAdProvider inside a headless game, so loads, shows, pacing
 * and banners can be timed without an ad network. The fixture hands a provider with short, fixed
 * times to Ads and keeps a raw pointer to it for forcing failures, closing ads and looking at what
 * is on screen. A test creates an ad, steps frames until its state changes, and compares the
 * events a Recorder collected with an exact ordered list. The placeholder test goes on to the
 * drawn picture: countdown, close button and banner bars. The last test needs no provider and
 * checks how settings text is parsed.
 */
#include <gtest/gtest.h>

#include "engine/ads/AdPlaceholder.h"
#include "engine/ads/Ads.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Records every event of an advertisement as one line.
struct Recorder {
  std::vector<std::string> events;
  // The handlers capture this, so the recorder must stay at its address while the ad can still
  // raise events. The two casts are tested one after the other, not as alternatives: a RewardedAd
  // matches both and so records shown and dismissed as well as its reward.
  void Attach(Ad& ad) {
    ad.OnAdLoaded.Add([this] { events.push_back("loaded"); });
    ad.OnAdFailedToLoad.Add([this](const AdError& e) { events.push_back("failed:" + e.message); });
    ad.OnAdClicked.Add([this] { events.push_back("clicked"); });
    ad.OnAdImpression.Add([this](const AdImpression&) { events.push_back("impression"); });
    if (auto* full = dynamic_cast<FullScreenAd*>(&ad)) {
      full->OnAdShown.Add([this] { events.push_back("shown"); });
      full->OnAdDismissed.Add([this] { events.push_back("dismissed"); });
      full->OnAdFailedToShow.Add([this](const AdError& e) { events.push_back("showfailed:" + e.message); });
    }
    if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad)) {
      rewarded->OnUserEarnedReward.Add([this](const AdReward& r) { events.push_back("reward:" + r.type); });
    }
  }
};

// Member order matters. The game is constructed before the constructor body installs the provider,
// and the destructor body takes the provider out before the game is destroyed.
class LocalAdProviderTest : public ::testing::Test {
 protected:
  LocalAdProviderTest() {
    settings.loadDelaySeconds = 0.5;
    settings.interstitialReloadSeconds = 0.0;  // no pacing but in the test of it
    settings.interstitialSeconds = 2.0;
    settings.rewardedSeconds = 3.0;
    settings.reward = {2, "Revive"};
    // Ads becomes the owner, so the raw pointer is taken before the move and is good until
    // SetProvider(nullptr). Tests that need other values change them through provider->Settings().
    auto owned = std::make_unique<LocalAdProvider>(settings);
    provider = owned.get();
    Ads::SetProvider(std::move(owned));
  }
  ~LocalAdProviderTest() override { Ads::SetProvider(nullptr); }
  // Steps until the predicate holds; returns the seconds it took (or -1 after max).
  double StepUntil(const std::function<bool()>& done, double max = 30.0) {
    // Real time is measured because an ad on screen sets timeScale to 0, which would stop a scaled
    // clock. A predicate that already holds returns 0 without a step. Callers that ignore the
    // result rely on their next check to notice a timeout.
    const double start = Time::realtimeAsDouble;
    while (!done()) {
      if (Time::realtimeAsDouble - start > max) return -1.0;
      game.StepFrames(1);
    }
    return Time::realtimeAsDouble - start;
  }

  HeadlessGame game;
  AdSettings settings;
  LocalAdProvider* provider = nullptr;
};

TEST_F(LocalAdProviderTest, LoadsCompleteAfterTheDelayAndFailuresCanBeForced) {
  auto ad = InterstitialAd::Create("unit-i");
  Recorder r;
  r.Attach(*ad);
  ad->Load();
  EXPECT_TRUE(ad->IsLoading());
  EXPECT_TRUE(r.events.empty()) << "nothing is answered during the call";
  const double took = StepUntil([&] { return !r.events.empty(); });
  // The predicate is looked at between frames, so the answer may be seen up to one frame of 1/30 s
  // after the 0.5 s delay.
  EXPECT_NEAR(took, 0.5, 1.0 / 30.0 + 1e-6);
  EXPECT_EQ(r.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->IsLoaded());

  provider->ForceLoadFailures(2, "test says no");
  for (int i = 0; i < 3; ++i) {
    ad->Load();
    // Waits for the end of loading rather than for IsLoaded, which a refused load would not bring
    // about. Of the three rounds the first two use up the forced failures and the third loads
    // again.
    StepUntil([&] { return !ad->IsLoading(); });
  }
  EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "failed:test says no", "failed:test says no", "loaded"}));
}

TEST_F(LocalAdProviderTest, FillRateDecidesHowOftenLoadsSucceed) {
  for (double rate : {0.0, 0.5, 1.0}) {
    provider->Settings().fillRate = rate;
    // With no delay a single frame settles a load, which the ASSERT in the loop confirms.
    provider->Settings().loadDelaySeconds = 0.0;
    int filled = 0;
    auto ad = RewardedAd::Create("unit-r");
    ad->OnAdLoaded.Add([&] { ++filled; });
    for (int i = 0; i < 200; ++i) {
      // The same ad is loaded again even when it already holds a loaded one. At rate 1.0 the
      // expected count of 200 means that such a repeated load raises OnAdLoaded too.
      ad->Load();
      game.StepFrames(1);
      ASSERT_FALSE(ad->IsLoading());
    }
    // At rate 0.5 this accepts 70 to 130 fills out of 200. For independent draws the standard
    // deviation is about 7, so 30 is more than four of them and chance failures are rare. Rates 0
    // and 1 leave nothing to chance and are checked exactly below.
    EXPECT_GE(filled, static_cast<int>(200 * rate) - 30) << rate;
    EXPECT_LE(filled, static_cast<int>(200 * rate) + 30) << rate;
    if (rate == 0.0 || rate == 1.0) {
      EXPECT_EQ(filled, static_cast<int>(200 * rate));
    }
  }
}

TEST_F(LocalAdProviderTest, InterstitialShowsItsTimeAndThenCloses) {
  auto ad = InterstitialAd::Create("unit-i");
  Recorder r;
  r.Attach(*ad);
  ad->Show();
  game.StepFrames(1);
  EXPECT_EQ(r.events, std::vector<std::string>{"showfailed:The advertisement is not loaded yet"});
  ad->Load();
  StepUntil([&] { return ad->IsLoaded(); });
  // Drops the refused show and the load, so the list compared below holds the events of one show.
  r.events.clear();

  ad->Show();
  EXPECT_TRUE(ad->IsShowing());
  EXPECT_FALSE(ad->IsLoaded()) << "a loaded advertisement shows once";
  EXPECT_EQ(provider->Showing(), ad.get());
  EXPECT_EQ(Time::timeScale, 0.0f) << "the game stands still under the advertisement";
  const double took = StepUntil([&] { return !ad->IsShowing(); });
  EXPECT_NEAR(took, 2.0, 2.0 / 30.0 + 1e-6);
  game.StepFrames(1);
  EXPECT_EQ(r.events, (std::vector<std::string>{"shown", "impression", "dismissed"}));
  EXPECT_EQ(provider->Showing(), nullptr);
  EXPECT_EQ(Time::timeScale, 1.0f);

  // Shown from a paused game, it leaves the game paused.
  Time::timeScale = 0.0f;
  ad->Load();
  StepUntil([&] { return ad->IsLoaded(); });
  ad->Show();
  StepUntil([&] { return !ad->IsShowing(); });
  // The ad puts back the scale it found, not a fixed 1.
  EXPECT_EQ(Time::timeScale, 0.0f);
  Time::timeScale = 1.0f;
}

TEST_F(LocalAdProviderTest, AnInterstitialLoadsNoSoonerThanTheReloadTimeAfterTheLastOneClosed) {
  provider->Settings().interstitialReloadSeconds = 20.0;
  struct Case {
    const char* name;
    double askedAfterClose;  // seconds from the last interstitial's close to the next load
    double loadSeconds;      // how long that load takes
  };
  // The expected time is what remains of the 20 s since the close, but no less than the 0.5 s load
  // delay: 20 - 0 = 20, 20 - 15 = 5, and 20 - 30 is negative, so 0.5.
  const Case cases[] = {
      {"asked at the close", 0.0, 20.0},
      {"asked later", 15.0, 5.0},
      {"asked after the reload time: the usual delay", 30.0, 0.5},
  };
  const double frame = 1.0 / 30.0;
  auto ad = InterstitialAd::Create("unit-i");
  ad->Load();
  EXPECT_NEAR(StepUntil([&] { return ad->IsLoaded(); }), 0.5, frame + 1e-6) << "none has closed yet";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are chained: each one shows the ad that the step before it loaded, so a failed
    // load has to end the test here.
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    provider->Close();
    game.StepSeconds(c.askedAfterClose);
    ad->Load();
    EXPECT_NEAR(StepUntil([&] { return ad->IsLoaded(); }, 60.0), c.loadSeconds, 2 * frame);
  }
  // Rewarded loads are not paced by interstitials, nor by their own shows.
  ad->Show();
  // This close starts a new 20 s wait for interstitials. A rewarded load held to it would miss the
  // 0.5 s expected below, and the second round shows that closing a rewarded ad starts no wait
  // either.
  provider->Close();
  auto rewarded = RewardedAd::Create("unit-r");
  for (int i = 0; i < 2; ++i) {
    rewarded->Load();
    EXPECT_NEAR(StepUntil([&] { return rewarded->IsLoaded(); }), 0.5, frame + 1e-6);
    rewarded->Show();
    provider->Close();
  }
  game.StepFrames(2);
}

TEST_F(LocalAdProviderTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
  auto ad = RewardedAd::Create("unit-r");
  Recorder r;
  r.Attach(*ad);
  ad->Load();
  StepUntil([&] { return ad->IsLoaded(); });
  ad->Show();
  StepUntil([&] { return !ad->IsShowing(); });
  game.StepFrames(1);
  EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "shown", "impression", "reward:Revive", "dismissed"}));

  // Closed early: dismissed without the reward.
  r.events.clear();
  ad->Load();
  StepUntil([&] { return ad->IsLoaded(); });
  ad->Show();
  game.StepSeconds(1.0);
  provider->Close();
  // Steps well past the 3 s at which the reward would have been due, so a countdown still running
  // after the close would show up as an extra event.
  game.StepSeconds(5.0);
  EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "shown", "impression", "dismissed"}));

  // Another advertisement cannot show over one on screen.
  auto other = InterstitialAd::Create("unit-i");
  Recorder o;
  o.Attach(*other);
  other->Load();
  ad->Load();
  // Both must be loaded before either is shown; otherwise the second show would be refused for not
  // being loaded, not for the occupied screen.
  StepUntil([&] { return ad->IsLoaded() && other->IsLoaded(); });
  ad->Show();
  other->Show();
  game.StepFrames(1);
  EXPECT_EQ(o.events.back(), "showfailed:Another advertisement is on screen");
}

TEST_F(LocalAdProviderTest, DestroyedAdsHearNothingButAShownOneIsStillDismissed) {
  auto quiet = InterstitialAd::Create("unit-i");
  Recorder q;
  q.Attach(*quiet);
  quiet->Load();
  quiet->Destroy();
  // Longer than the 0.5 s load delay, so an answer to the destroyed ad would have arrived by now.
  game.StepSeconds(2.0);
  EXPECT_TRUE(q.events.empty());
  EXPECT_EQ(provider->PendingLoads(), 0);

  auto shown = RewardedAd::Create("unit-r");
  Recorder s;
  s.Attach(*shown);
  shown->Load();
  StepUntil([&] { return shown->IsLoaded(); });
  shown->Show();
  // Lets shown and impression be recorded before the ad is destroyed.
  game.StepFrames(1);
  // A weak pointer watches the ad's lifetime without prolonging it.
  std::weak_ptr<RewardedAd> weak = shown;
  shown->Destroy();
  shown.reset();  // the owner lets go, as a new request does
  EXPECT_FALSE(weak.expired()) << "the service keeps the advertisement on screen alive";
  game.StepSeconds(4.0);
  // The full 3 s ran out, yet no reward is listed: after Destroy the dismissal is the one event
  // that still arrives.
  EXPECT_EQ(s.events, (std::vector<std::string>{"loaded", "shown", "impression", "dismissed"}));
  EXPECT_TRUE(weak.expired());
}

TEST_F(LocalAdProviderTest, BannersAppearWhenLoadedAndGoWhenHiddenOrDestroyed) {
  auto banner = BannerView::Create("unit-b", AdSize::Flexible(137, 100), AdPosition::BottomLeft);
  banner->Load();
  EXPECT_TRUE(provider->VisibleBanners().empty());
  StepUntil([&] { return banner->IsLoaded(); });
  ASSERT_EQ(provider->VisibleBanners().size(), 1u);
  EXPECT_EQ(provider->VisibleBanners()[0]->Size(), AdSize::Flexible(137, 100));
  banner->Hide();
  EXPECT_TRUE(provider->VisibleBanners().empty());
  // Showing again needs no new load and no frame; the banner is back in the list at once.
  banner->Show();
  EXPECT_EQ(provider->VisibleBanners().size(), 1u);
  banner->Destroy();
  EXPECT_TRUE(provider->VisibleBanners().empty());
}

TEST_F(LocalAdProviderTest, ThePlaceholderCountsDownAndItsCloseButtonDismisses) {
  game.LoadScene("Game", [] {});
  auto ad = RewardedAd::Create("unit-r");
  Recorder r;
  r.Attach(*ad);
  ad->Load();
  StepUntil([&] { return ad->IsLoaded(); });
  ad->Show();
  AdPlaceholder* picture = provider->Picture();
  ASSERT_TRUE(picture->FullScreenVisible());
  EXPECT_EQ(picture->CountdownText(), "3");
  ASSERT_NE(picture->Root(), nullptr);
  // 1.1 s of 3 leaves 1.9, and the text reads 2, so the countdown rounds up. The extra 0.1 keeps
  // the check off the exact change of digit.
  game.StepSeconds(1.1);
  EXPECT_EQ(picture->CountdownText(), "2");
  SceneManager::LoadScene("Game");
  game.StepFrames(1);
  ASSERT_NE(picture->CloseButton(), nullptr) << "the picture survives scene loads";
  // The press takes the picture down within the call, and since the countdown had not run out, no
  // reward follows.
  picture->CloseButton()->Press();
  EXPECT_FALSE(picture->FullScreenVisible());
  game.StepFrames(1);
  EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "shown", "impression", "dismissed"}));

  auto banner = BannerView::Create("unit-b", AdSize::Flexible(300, 100), AdPosition::BottomLeft);
  banner->Load();
  StepUntil([&] { return banner->IsLoaded(); });
  game.StepFrames(1);
  EXPECT_EQ(picture->BannerCount(), 1u);
  // A notch at the left and the home indicator at the bottom: the bar stands clear of both.
  const auto w = static_cast<float>(Screen::width());
  const auto h = static_cast<float>(Screen::height());
  // The rectangle starts at y 0 and is h - 40 high, and the bar's lower left corner is expected at
  // y 40. The rectangle's y therefore counts down from the top, while world corners count up from
  // the bottom.
  Device::SetSafeArea({80.0f, 0.0f, w - 160.0f, h - 40.0f});
  // Lays out at once, so the corners can be read without stepping a frame.
  UiSystem::UpdateLayout();
  Transform* bars = picture->Root()->transform()->Find("Banners");
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->childCount(), 1);
  Vector3 corners[4];
  bars->GetChild(0)->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 80.0f, 0.5f);
  EXPECT_NEAR(corners[0].y, 40.0f, 0.5f);
  Device::ClearSafeArea();
  UiSystem::UpdateLayout();
  auto second = BannerView::Create("unit-b", AdSize::Flexible(300, 100), AdPosition::TopLeft);
  second->Load();
  StepUntil([&] { return second->IsLoaded(); });
  game.StepFrames(1);
  EXPECT_EQ(picture->BannerObjectCount(), 2u);
  banner->Destroy();
  game.StepFrames(1);
  EXPECT_EQ(picture->BannerCount(), 1u);
  EXPECT_EQ(picture->BannerObjectCount(), 1u) << "every old bar goes when the bars are rebuilt";
  second->Destroy();
  game.StepFrames(1);
  EXPECT_EQ(picture->BannerCount(), 0u);
  EXPECT_EQ(picture->BannerObjectCount(), 0u);
}

TEST(AdSettingsTest, ReadsUnitsAndRejectsBadValues) {
  // Must exist before Parse runs, or the warnings would not be captured.
  ConsoleCapture capture;
  const AdSettings s = AdSettings::Parse(
      R"({"units": {"interstitial": "i-1", "banner": 5}, "density": 2.0,
          "local": {"loadDelaySeconds": -1, "fillRate": 0.25, "rewardedSeconds": "long",
                    "interstitialReloadSeconds": -5}})",
      "Ads.json");
  EXPECT_EQ(s.UnitId("interstitial"), "i-1");
  EXPECT_EQ(s.UnitId("banner"), "local-banner");
  EXPECT_EQ(s.density, 2.0);
  EXPECT_EQ(s.fillRate, 0.25);
  // A refused number gives way to its default, not to the nearest allowed value: -1 becomes 1.0,
  // and the fields beside it keep what the text says.
  EXPECT_EQ(s.loadDelaySeconds, 1.0);
  EXPECT_EQ(s.rewardedSeconds, 10.0);
  EXPECT_EQ(s.interstitialReloadSeconds, 60.0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"interstitialReloadSeconds\" must be a number"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"loadDelaySeconds\" must be a number"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"rewardedSeconds\" must be a number"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "the unit \"banner\" is not a text"));

  const AdSettings broken = AdSettings::Parse("{not json", "Ads.json");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Ads.json is not a JSON object"));
  EXPECT_EQ(broken.fillRate, 1.0);

  // The deployment file has the three units the game asks for.
  const AdSettings& deployed = Ads::Settings();
  for (const char* unit : {"interstitial", "banner", "rewarded"}) {
    // Asks the map itself, because UnitId can answer with a substitute such as local-banner and
    // would hide a unit that is not there.
    EXPECT_EQ(deployed.units.count(unit), 1u) << unit;
  }
  EXPECT_EQ(deployed.interstitialReloadSeconds, 60.0) << "about a minute between interstitials, as networks pace them";
}
}  // namespace
