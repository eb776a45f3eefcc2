#pragma once

// The size of the screen the game draws to, in pixels: the window's drawable area, or the
// off-screen target of a headless run. The window loop updates it on every resize; the
// camera reads it for its aspect ratio and world-to-screen conversion.
class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen();
  // Pixels per point: a window's pixels per window coordinate, a page's canvas pixels per
  // CSS pixel (2 or 3 on phones); 1 headless. Sizes people touch and read are judged in points.
  static float density();
  // Values that are not positive and finite are ignored.
  static void SetDensity(float pixelsPerPoint);
  // True when the screen is taller than wide (a phone held upright).
  static bool portrait();
  // Sizes below one pixel are ignored (a minimised window keeps the last real size).
  static void SetSize(int width, int height);
  static void SetFullScreenFlag(bool value);
  // True where the game offers its own full-screen switch (WindowLoop::ToggleFullScreen): a
  // phone's browser that allows it. A desktop has its window's own (F11), and shows none.
  static bool fullScreenOffered();
  static void SetFullScreenOffered(bool value);
  static void Reset();

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
};
