#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdTrace.h"
#include "engine/ads/FullScreenAd.h"

// A full-screen advertisement that pays a reward when it is watched to the end; closing
// it early dismisses it without the reward.
class RewardedAd : public FullScreenAd {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
  }

  AdEvent<const AdReward&> OnUserEarnedReward;

  // Service side.
  void NotifyRewarded(const AdReward& reward) {
    if (IsDestroyed()) return;
    AdTrace::Note(Format(), AdNotice::Rewarded);
    OnUserEarnedReward.Invoke(reward);
  }

 private:
  explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
};
