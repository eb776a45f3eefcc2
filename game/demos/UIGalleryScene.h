#pragma once

// The "UIGallery" scene: every interface widget on one screen, working with the pointer —
// buttons (one disabled), toggles in a group, a slider with its live percentage, a
// scrolling grid of 60 inventory slots, English and Russian labels with coloured
// rich-text runs and an outlined HUD number, and tweens playing on a loop.
class UIGalleryScene {
 public:
  static constexpr const char* kName = "UIGallery";
  static constexpr int kSlotCount = 60;

  static void Build();
};
