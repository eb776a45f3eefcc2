#pragma once

#include <cstdint>
#include <string>

// The running render system's screenshots, behind a header that pulls in no render types
// (the drawing backend itself is picked in engine/runtime/Backends).
class RenderStartup {
 public:
  // Writes frame `frame` (1 = the first) as a PNG at path.
  static void ScheduleScreenshot(const std::string& path, std::int64_t frame);
  static bool ScreenshotWritten();
  static bool ScreenshotPending();
};
