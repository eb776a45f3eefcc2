#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/Ad.h"
#include "engine/ads/AdSize.h"

// The picture of the local advertising service: a full-screen card over the game with a
// countdown and a close button, and banner bars.
class AdPlaceholder {
 public:
  struct Bar {
    AdSize size;  // density-independent pixels
    AdPosition position;
    std::string unitId;
  };

  AdPlaceholder() = default;
  ~AdPlaceholder();
  AdPlaceholder(const AdPlaceholder&) = delete;
  AdPlaceholder& operator=(const AdPlaceholder&) = delete;

  // Shows (or updates) the card for an advertisement with secondsLeft to run.
  void ShowFullScreen(AdFormat format, double secondsLeft, bool finished);
  void HideFullScreen();
  void SetBanners(const std::vector<Bar>& bars);

  bool FullScreenVisible() const { return fullScreen_; }
  // The countdown as the card shows it ("5", "Reward earned", ...).
  const std::string& CountdownText() const { return countdown_; }
  std::size_t BannerCount() const { return bars_.size(); }

  std::function<void()> onClose;  // the close button
  std::function<void()> onClick;  // a press on the card elsewhere

 private:
  bool fullScreen_ = false;
  AdFormat format_ = AdFormat::Interstitial;
  std::string countdown_;
  std::vector<Bar> bars_;
};
