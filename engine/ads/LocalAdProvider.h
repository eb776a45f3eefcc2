#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/ads/AdSettings.h"

class Ad;
class AdPlaceholder;
class BannerView;
class FullScreenAd;

// An advertising service that serves placeholders of its own, so every advertising flow
// plays offline. Loads complete after the settings' delay and fill as often as the fill
// rate says; an interstitial loads no sooner than the settings' reload time after the last
// interstitial closed, which paces them as ad networks do (a generator of its own, seeded, so the game's random
// sequence is untouched). A shown interstitial or rewarded advertisement covers the game with a placeholder that counts
// down its time and has a close button: a rewarded one pays when the count reaches zero, closing earlier dismisses it
// without the reward. Headless, or with closeWhenFinished, it closes by itself when the count is over. A visible banner
// is drawn as a bar at its position. Time is real time, driven once per frame after the late updates; every event is
// delivered there. While a full-screen one is up, game time stands still (the pauseGame setting) and resumes at its old
// pace when it closes, unless something else changed the time scale meanwhile.
class LocalAdProvider : public AdProvider {
 public:
  explicit LocalAdProvider(AdSettings settings, std::uint64_t seed = 0x5EEDull);
  ~LocalAdProvider() override;

  void Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) override;
  void Show(const std::shared_ptr<FullScreenAd>& ad) override;
  void Forget(const Ad* ad) override;

  AdSettings& Settings() { return settings_; }

  // Tests: the next count loads fail with the message; the next count shows fail.
  void ForceLoadFailures(int count, std::string message = "Forced load failure");
  void ForceShowFailures(int count, std::string message = "Forced show failure");

  // The full-screen advertisement on screen, if any, and its seconds left.
  FullScreenAd* Showing() const;
  double ShowSecondsLeft() const;
  bool ShowFinished() const;
  // The close button: dismisses the advertisement on screen.
  void Close();
  // A press on the advertisement itself (not its close button).
  void Click(Ad* ad);
  // The user leaves for the advertiser and comes back.
  void LeaveApplication(Ad* ad);
  void ReturnToApplication(Ad* ad);
  // The placeholder picture (tests look at it).
  AdPlaceholder* Picture() const { return picture_.get(); }
  // Banners that are on screen now.
  std::vector<BannerView*> VisibleBanners() const;
  int PendingLoads() const { return static_cast<int>(loads_.size()); }

  // Runs the clocks of pending loads and of the advertisement on screen; once a frame.
  void Tick(double seconds);

 private:
  struct PendingLoad {
    std::weak_ptr<Ad> ad;
    const Ad* key;
    double secondsLeft;
  };
  struct OnScreen {
    std::shared_ptr<FullScreenAd> ad;  // kept alive until it is dismissed
    double secondsLeft = 0.0;
    double totalSeconds = 0.0;
    bool finished = false;
    bool paused = false;  // this advertisement stopped game time
    float savedTimeScale = 1.0f;
  };

  void EnsureRunning();
  void Deliver(std::function<void()> event);
  double NextUniform();
  void Finish();
  void UpdatePicture();

  AdSettings settings_;
  std::uint64_t rng_;
  std::vector<PendingLoad> loads_;
  std::vector<std::weak_ptr<Ad>> banners_;
  std::vector<std::function<void()>> events_;
  OnScreen screen_;
  int forcedLoadFailures_ = 0;
  std::string forcedLoadMessage_;
  int forcedShowFailures_ = 0;
  std::string forcedShowMessage_;
  bool dying_ = false;
  std::unique_ptr<AdPlaceholder> picture_;
  std::string runnerName_;
  double clock_ = 0.0;                   // real seconds this provider has run
  double lastInterstitialClose_ = -1.0;  // on clock_; below 0 while none has closed
};
