#pragma once

// The size of the screen the game draws to, in pixels: the window's drawable area, or the
// off-screen target of a headless run. The window loop updates it on every resize; the
// camera reads it for its aspect ratio and world-to-screen conversion.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static bool fullScreen() { return fullScreen_; }
  // Pixels per point: a window's pixels per window coordinate, a page's canvas pixels per
  // CSS pixel (2 or 3 on phones); 1 headless. Sizes people touch and read are judged in points.
  static float density() { return density_; }
  // Values that are not positive and finite are ignored.
  static void SetDensity(float pixelsPerPoint) {
    if (pixelsPerPoint > 0.0f && pixelsPerPoint < 1000.0f) density_ = pixelsPerPoint;
  }
  // True when the screen is taller than wide (a phone held upright).
  static bool portrait() { return height_ > width_; }
  // Sizes below one pixel are ignored (a minimised window keeps the last real size).
  static void SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
  }
  static void SetFullScreenFlag(bool value) { fullScreen_ = value; }
  // True where the game offers its own full-screen switch (WindowLoop::ToggleFullScreen): a
  // phone's browser that allows it. A desktop has its window's own (F11), and shows none.
  static bool fullScreenOffered() { return fullScreenOffered_; }
  static void SetFullScreenOffered(bool value) { fullScreenOffered_ = value; }
  static void Reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    fullScreen_ = false;
    fullScreenOffered_ = false;
    density_ = 1.0f;
  }

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline bool fullScreen_ = false;
  static inline bool fullScreenOffered_ = false;
  static inline float density_ = 1.0f;
};
