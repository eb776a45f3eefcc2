#pragma once

#include <cstdint>
#include <string>

// The interactive loop: a landscape window, SDL input, frames held at the target frame rate.
struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "Holdvane";
  std::int64_t maxFrames = -1;  // negative: until the window is closed
};

class WindowLoop {
 public:
  // Opens the window. False (with the reason in error) when no display is available.
  static bool Open(const WindowSettings& settings, std::string& error);
  // Runs frames until the window closes, Application::Quit or maxFrames. Returns frames run.
  static std::int64_t Run(const WindowSettings& settings);
  static void Close();
  static bool IsOpen();
};
