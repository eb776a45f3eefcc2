/*
 * Simulates an ad service inside the frame loop. Load and Show record state; Tick then counts down
 * the pending loads and the ad on screen, decides between fill and failure, and hands a finished
 * show to Finish and Close. Notices of showing, clicks, rewards and dismissals are queued through
 * Deliver and run by Tick, while load results are sent by Tick directly. The frame callback is
 * registered when work arrives and reports itself done when none is left. loads_ and banners_ hold
 * ads weakly; screen_ owns the one being shown.
 */
#include "engine/ads/LocalAdProvider.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ads/AdPlaceholder.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/FrameRunner.h"
#include "engine/core/Time.h"

namespace {
constexpr int kErrorNoFill = 3;
constexpr int kErrorNotReady = 4;
constexpr int kErrorBusy = 5;
}  // namespace

LocalAdProvider::LocalAdProvider(AdSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), rng_(seed), picture_(std::make_unique<AdPlaceholder>()) {
  // The object's address keeps the runner names of providers that exist at the same time apart.
  runnerName_ = fmt::format("LocalAdProvider@{}", static_cast<const void*>(this));
  picture_->onClose = [this] { Close(); };
  picture_->onClick = [this] {
    if (screen_.ad) Click(screen_.ad.get());
  };
}

LocalAdProvider::~LocalAdProvider() {
  // Set first, so that calls arriving during teardown (Forget from the ads' destructors, a late
  // Load or Show) return at once instead of touching containers being emptied.
  dying_ = true;
  FrameRunner::Remove(runnerName_);
  // Let go of the ads here, while this object is whole: their destructors call Forget.
  auto screen = std::move(screen_);
  auto loads = std::move(loads_);
  auto events = std::move(events_);
  picture_.reset();
}

void LocalAdProvider::EnsureRunning() {
  if (dying_ || FrameRunner::IsRunning(runnerName_)) return;
  FrameRunner::Register(runnerName_, [this] {
    // Unscaled time, because a paused show sets Time::timeScale to 0 and its own countdown would
    // otherwise never end.
    Tick(Time::unscaledDeltaTime);
    const bool bannersLeft = std::any_of(banners_.begin(), banners_.end(), [](const auto& b) { return !b.expired(); });
    // True only when idle. A living banner counts as work even without events, since its bar is
    // refreshed by UpdatePicture in each Tick.
    return loads_.empty() && !screen_.ad && events_.empty() && !bannersLeft;
  });
}

void LocalAdProvider::Deliver(std::function<void()> event) {
  events_.push_back(std::move(event));
  EnsureRunning();
}

double LocalAdProvider::NextUniform() {
  // SplitMix64: small, fast, the same everywhere.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53. The result lies in
  // [0, 1), so a fill rate of 1 always fills and a rate of 0 never does.
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void LocalAdProvider::Load(const std::shared_ptr<Ad>& ad, const AdRequest& /*request*/) {
  if (dying_ || !ad) return;
  // Drops an earlier request of the same ad, so a repeated Load restarts the wait and leaves one
  // entry in loads_ and banners_.
  Forget(ad.get());
  double delay = settings_.loadDelaySeconds;
  if (ad->Format() == AdFormat::Interstitial && lastInterstitialClose_ >= 0.0) {
    // The wait is shared by all interstitials. With a load delay of 1, a reload time of 30, the
    // last close at 100 and now at 110, the delay is max(1, 100 + 30 - 110) = 20 seconds.
    delay = std::max(delay, lastInterstitialClose_ + settings_.interstitialReloadSeconds - Time::realtimeAsDouble);
  }
  loads_.push_back({ad, ad.get(), delay});
  if (ad->Format() == AdFormat::Banner) banners_.push_back(ad);
  EnsureRunning();
}

void LocalAdProvider::Show(const std::shared_ptr<FullScreenAd>& ad) {
  if (dying_ || !ad) return;
  std::weak_ptr<FullScreenAd> weak = ad;
  auto fail = [this, weak](int code, std::string message) {
    Deliver([weak, code, message] {
      if (auto a = weak.lock()) a->NotifyFailedToShow({code, message});
    });
  };
  // Tested before the forced failures, so a show refused as busy does not use one up.
  if (screen_.ad) {
    fail(kErrorBusy, "Another advertisement is on screen");
    return;
  }
  if (forcedShowFailures_ > 0) {
    --forcedShowFailures_;
    fail(kErrorNotReady, forcedShowMessage_);
    return;
  }
  if (!ad->IsLoaded()) {
    fail(kErrorNotReady, "The advertisement is not loaded yet");
    return;
  }
  ad->NotifyShowStarted();
  screen_.ad = ad;
  screen_.finished = false;
  screen_.secondsLeft = ad->Format() == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  screen_.totalSeconds = screen_.secondsLeft;
  // Remembered per show because Settings() lets pauseGame change while the ad is up; Close must
  // undo only what was done here.
  screen_.paused = settings_.pauseGame;
  if (screen_.paused) {
    screen_.savedTimeScale = Time::timeScale;
    Time::timeScale = 0.0f;
  }
  const std::string raw =
      fmt::format(R"({{"provider":"local","format":"{}","unit":"{}"}})", AdFormatName(ad->Format()), ad->UnitId());
  Deliver([weak, raw] {
    if (auto a = weak.lock()) {
      a->NotifyShown();
      a->NotifyImpression({raw});
    }
  });
  UpdatePicture();
}

void LocalAdProvider::Forget(const Ad* ad) {
  if (dying_) return;
  // Compares the raw key because an ad calling this from its destructor can no longer be locked.
  // For the same reason the banner pass below removes every expired entry.
  loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [ad](const PendingLoad& p) { return p.key == ad; }),
               loads_.end());
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                [ad](const std::weak_ptr<Ad>& b) {
                                  auto locked = b.lock();
                                  return !locked || locked.get() == ad;
                                }),
                 banners_.end());
  // An advertisement on screen stays until it is closed: its dismissal still arrives.
}

void LocalAdProvider::ForceLoadFailures(int count, std::string message) {
  // Replaces the remaining count rather than adding to it; a negative count means none.
  forcedLoadFailures_ = std::max(0, count);
  forcedLoadMessage_ = std::move(message);
}

void LocalAdProvider::ForceShowFailures(int count, std::string message) {
  forcedShowFailures_ = std::max(0, count);
  forcedShowMessage_ = std::move(message);
}

FullScreenAd* LocalAdProvider::Showing() const { return screen_.ad.get(); }
double LocalAdProvider::ShowSecondsLeft() const { return screen_.ad ? std::max(0.0, screen_.secondsLeft) : 0.0; }
bool LocalAdProvider::ShowFinished() const { return screen_.ad && screen_.finished; }

void LocalAdProvider::Close() {
  if (!screen_.ad) return;
  // Moving the pointer out marks the screen as free at once, so a second Close does nothing and a
  // new Show is accepted before the dismissal is delivered.
  std::shared_ptr<FullScreenAd> ad = std::move(screen_.ad);
  if (ad->Format() == AdFormat::Interstitial) lastInterstitialClose_ = Time::realtimeAsDouble;
  // Must come before screen_ is reset, which wipes the saved scale. A game running at 0.5 goes to
  // 0 and back to 0.5; if other code set 1 meanwhile, the 1 stays.
  if (screen_.paused && Time::timeScale == 0.0f) Time::timeScale = screen_.savedTimeScale;
  screen_ = {};
  UpdatePicture();
  // Captures the ad strongly, unlike the other events, so it lives until its dismissal has been
  // delivered.
  Deliver([ad] { ad->NotifyDismissed(); });
}

void LocalAdProvider::Click(Ad* ad) {
  if (ad == nullptr) return;
  std::weak_ptr<Ad> weak = ad->weak_from_this();
  Deliver([weak] {
    if (auto a = weak.lock()) a->NotifyClicked();
  });
}

void LocalAdProvider::LeaveApplication(Ad* ad) {
  if (ad == nullptr) return;
  std::weak_ptr<Ad> weak = ad->weak_from_this();
  Deliver([weak] {
    if (auto a = weak.lock()) a->NotifyLeftApplication();
  });
}

void LocalAdProvider::ReturnToApplication(Ad* ad) {
  if (ad == nullptr) return;
  std::weak_ptr<Ad> weak = ad->weak_from_this();
  Deliver([weak] {
    if (auto a = weak.lock()) a->NotifyReturnedToApplication();
  });
}

std::vector<BannerView*> LocalAdProvider::VisibleBanners() const {
  std::vector<BannerView*> result;
  for (const auto& weak : banners_) {
    auto ad = weak.lock();
    // An expired entry gives a null pointer here and is skipped. The returned raw pointers do not
    // keep the banners alive.
    auto* banner = dynamic_cast<BannerView*>(ad.get());
    if (banner != nullptr && banner->IsVisible()) result.push_back(banner);
  }
  return result;
}

// Called by Tick once per show, with an ad on screen. The reward is queued before Close queues the
// dismissal, so listeners hear of them in that order.
void LocalAdProvider::Finish() {
  screen_.finished = true;
  if (screen_.ad->Format() == AdFormat::Rewarded) {
    std::weak_ptr<FullScreenAd> weak = screen_.ad;
    const AdReward reward = settings_.reward;
    Deliver([weak, reward] {
      // The cast relies on the Rewarded format being carried by RewardedAd objects, as its
      // constructor sets it.
      if (auto a = weak.lock()) static_cast<RewardedAd*>(a.get())->NotifyRewarded(reward);
    });
  }
  if (Application::isHeadless || settings_.closeWhenFinished) Close();
}

void LocalAdProvider::Tick(double seconds) {
  auto runEvents = [this] {
    // Handlers may queue more events (a new request, a show): those wait for the next frame.
    auto events = std::move(events_);
    events_.clear();
    for (auto& event : events) event();
  };
  runEvents();

  for (auto& load : loads_) load.secondsLeft -= seconds;
  std::vector<PendingLoad> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1e-16, which would
    // otherwise cost another frame.
    if (it->secondsLeft <= 1e-9) {
      // Due loads leave loads_ before any handler runs, since a handler may call Load or Forget
      // and change that vector during the loop.
      due.push_back(*it);
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& load : due) {
    auto ad = load.ad.lock();
    // An earlier handler in this batch may have released or destroyed this ad.
    if (!ad || ad->IsDestroyed()) continue;
    if (forcedLoadFailures_ > 0) {
      --forcedLoadFailures_;
      ad->NotifyFailedToLoad({kErrorNoFill, forcedLoadMessage_});
    } else if (NextUniform() < settings_.fillRate) {
      ad->NotifyLoaded();
    } else {
      ad->NotifyFailedToLoad({kErrorNoFill, "No fill"});
    }
  }

  if (screen_.ad) {
    screen_.secondsLeft -= seconds;
    if (!screen_.finished && screen_.secondsLeft <= 1e-9) Finish();
  }
  // A second pass, so a reward or dismissal queued by Finish just above goes out in the same Tick.
  runEvents();
  UpdatePicture();
}

void LocalAdProvider::UpdatePicture() {
  if (!picture_) return;
  std::vector<AdPlaceholder::Bar> bars;
  for (BannerView* banner : VisibleBanners()) {
    bars.push_back({banner->Size(), banner->Position(), banner->UnitId()});
  }
  if (screen_.ad) {
    picture_->ShowFullScreen(screen_.ad->Format(), std::max(0.0, screen_.secondsLeft), screen_.totalSeconds,
                             screen_.finished);
  } else {
    picture_->HideFullScreen();
  }
  picture_->SetBanners(bars);
}
