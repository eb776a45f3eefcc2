#pragma once

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in density-independent pixels (see Ads::Density).
struct AdSize {
  int width = 320;
  int height = 50;

  // The standard 320 × 50 banner.
  static AdSize Banner() { return {320, 50}; }
  // A banner of a size the caller chose (sizes below 1 are raised to 1).
  static AdSize Flexible(int width, int height) { return {width < 1 ? 1 : width, height < 1 ? 1 : height}; }
  bool operator==(const AdSize&) const = default;
};
