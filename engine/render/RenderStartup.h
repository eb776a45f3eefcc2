#pragma once

#include <cstdint>
#include <memory>
#include <string>

class EngineSystem;

// The program's choice of drawing backend, kept behind a header that pulls in no render
// types: the window's renderer when a window is open; headless, SDL's software renderer
// into an off-screen picture when a screenshot is wanted, else the null device.
class RenderStartup {
 public:
  // The render system. Null with a reason when the off-screen target cannot be made; a
  // window without a renderer falls back to the null device with a warning.
  static std::unique_ptr<EngineSystem> Create(bool windowOpen, bool offscreen, int width, int height,
                                              std::string& error);
  // Writes frame `frame` (1 = the first) as a PNG at path.
  static void ScheduleScreenshot(const std::string& path, std::int64_t frame);
  static bool ScreenshotWritten();
  static bool ScreenshotPending();
};
