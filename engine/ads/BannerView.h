#pragma once

#include <memory>
#include <string>

#include "engine/ads/Ad.h"
#include "engine/ads/AdSize.h"

// A bar advertisement at a screen position. It appears when it has loaded and is not
// hidden, and stays until hidden or destroyed.
class BannerView : public Ad {
 public:
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
  }

  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  void Show() { hidden_ = false; }
  void Hide() { hidden_ = true; }
  bool IsHidden() const { return hidden_; }
  // On screen: loaded, not hidden, not destroyed.
  bool IsVisible() const { return IsLoaded() && !hidden_ && !IsDestroyed(); }

 private:
  BannerView(std::string unitId, AdSize size, AdPosition position)
      : Ad(AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}
  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
};
