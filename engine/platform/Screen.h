#pragma once

// The size of the screen the game draws to, in pixels: the window's drawable area, or the
// off-screen target of a headless run. The window loop updates it on every resize; the
// camera reads it for its aspect ratio and world-to-screen conversion.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static bool fullScreen() { return fullScreen_; }
  // Sizes below one pixel are ignored (a minimised window keeps the last real size).
  static void SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
  }
  static void SetFullScreenFlag(bool value) { fullScreen_ = value; }
  static void Reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    fullScreen_ = false;
  }

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline bool fullScreen_ = false;
};
