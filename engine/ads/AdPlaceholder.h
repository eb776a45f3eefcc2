#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/Ad.h"
#include "engine/ads/AdSize.h"
#include "engine/scene/Ref.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// The picture of the local advertising service, on a canvas above everything and kept
// across scenes: a full-screen card over the dimmed game with a countdown, a progress
// bar and a close button (the card itself takes every other press, so nothing reaches
// the game), and banner bars at their screen positions. Built on first use; rebuilt if
// an engine reset took it away.
class AdPlaceholder {
 public:
  struct Bar {
    AdSize size;  // density-independent pixels
    AdPosition position;
    std::string unitId;
    bool operator==(const Bar&) const = default;
  };

  AdPlaceholder() = default;
  ~AdPlaceholder();
  AdPlaceholder(const AdPlaceholder&) = delete;
  AdPlaceholder& operator=(const AdPlaceholder&) = delete;

  // Shows (or updates) the card for an advertisement with secondsLeft of totalSeconds to run.
  void ShowFullScreen(AdFormat format, double secondsLeft, double totalSeconds, bool finished);
  void HideFullScreen();
  void SetBanners(const std::vector<Bar>& bars);

  bool FullScreenVisible() const { return fullScreen_; }
  // The countdown as the card shows it ("5", "Reward earned", ...).
  const std::string& CountdownText() const { return countdown_; }
  std::size_t BannerCount() const { return bars_.size(); }
  // Banner bars standing in the picture now (tests check that old ones go).
  std::size_t BannerObjectCount() const;
  Button* CloseButton() const;
  GameObject* Root() const;

  std::function<void()> onClose;  // the close button
  std::function<void()> onClick;  // a press on the card elsewhere

 private:
  void EnsureBuilt();
  void RebuildBanners();

  bool fullScreen_ = false;
  std::string countdown_;
  std::vector<Bar> bars_;
  float builtScale_ = 0.0f;  // canvas scale the banner bars were sized for
  Ref<GameObject> root_;
  Ref<GameObject> fullScreenRoot_;
  Ref<Text> title_;
  Ref<Text> body_;
  Ref<Text> countdownText_;
  Ref<RectTransform> progress_;
  Ref<Button> close_;
  Ref<Text> closeLabel_;
  Ref<GameObject> bannerRoot_;
};
