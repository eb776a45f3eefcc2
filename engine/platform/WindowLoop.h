#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The interactive loop: a resizable landscape window, SDL events fed to the input backend,
// F11 toggling full screen, frames held at Application::targetFrameRate.
struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "Holdvane";
  bool fullScreen = false;
  // False forces SDL's software renderer even where an accelerated one exists.
  bool allowAccelerated = true;
  std::int64_t maxFrames = -1;  // negative: until the window is closed
  // Runs once when the frames stop where Run cannot return to its caller (the browser, whose
  // page keeps the program alive): what the caller would do after Run is done here.
  std::function<void()> onEnded;
  // Runs one frame of the given seconds of real time (the engine's Tick).
  std::function<void(double)> frame;
  // After each frame the browser's page is shown, with the seconds the frame took to make.
  std::function<void(double)> onFrameShown;
};

class WindowLoop {
 public:
  // Opens the window and sets Screen to its drawable size. False (with the reason in
  // error) when no display is available.
  static bool Open(const WindowSettings& settings, std::string& error);
  // Runs frames until the window closes, Application::Quit or maxFrames. Returns frames run.
  // In the browser it never returns: the page runs the frames, then calls onEnded.
  static std::int64_t Run(const WindowSettings& settings);
  static void ToggleFullScreen();
  // Closes the window. Destroy the window's render device first (Engine::Shutdown).
  static void Close();
  static bool IsOpen();
};
