#pragma once

struct SDL_Window;

// The open window for the backends that draw into it (null while no window is open).
class SdlWindow {
 public:
  static SDL_Window* Window();
  // False when the window was opened with the software renderer forced.
  static bool AllowsAccelerated();
};
