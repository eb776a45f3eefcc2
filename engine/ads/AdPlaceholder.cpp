#include "engine/ads/AdPlaceholder.h"

#include <cmath>

AdPlaceholder::~AdPlaceholder() = default;

void AdPlaceholder::ShowFullScreen(AdFormat format, double secondsLeft, bool finished) {
  fullScreen_ = true;
  format_ = format;
  if (finished) {
    countdown_ = format == AdFormat::Rewarded ? "Reward earned" : "";
  } else {
    countdown_ = std::to_string(static_cast<int>(std::ceil(secondsLeft - 1e-9)));
  }
}

void AdPlaceholder::HideFullScreen() {
  fullScreen_ = false;
  countdown_.clear();
}

void AdPlaceholder::SetBanners(const std::vector<Bar>& bars) { bars_ = bars; }
