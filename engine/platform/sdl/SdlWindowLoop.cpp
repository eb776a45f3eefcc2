#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/core/Time.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowLoop.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
SDL_Window* window = nullptr;
bool allowAccelerated = true;

void RefreshScreenSize() {
  if (window == nullptr) return;
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  Screen::SetSize(w, h);
  int points = 0;
  SDL_GetWindowSize(window, &points, nullptr);
  if (w > 0 && points > 0) Screen::SetDensity(static_cast<float>(w) / static_cast<float>(points));
#ifndef __EMSCRIPTEN__
  // In the browser the page tells (holdvane_set_full_screen).
  Screen::SetFullScreenFlag((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
#endif
}

// Handles what the window itself answers to; everything also goes to the input backend.
void HandleWindowEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        RefreshScreenSize();
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode == SDL_SCANCODE_F11 && event.key.repeat == 0) WindowLoop::ToggleFullScreen();
      break;
    default:
      break;
  }
}

void PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleWindowEvent(event);
    SdlInput::HandleEvent(event);
  }
}

double Now() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

#ifdef __EMSCRIPTEN__
// The browser calls BrowserFrame once per display refresh; the pacer skips the refreshes
// that come before the next frame is due.
struct BrowserLoop {
  std::int64_t maxFrames = -1;
  std::int64_t frames = 0;
  FramePacer pacer{0.0};
  std::function<void()> onEnded;
  std::function<void(double)> frame;
  std::function<void(double)> onFrameShown;
};
BrowserLoop browserLoop;

void BrowserFrame(void* arg) {
  BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
  PollEvents();
  if (Application::quitRequested || (loop.maxFrames >= 0 && loop.frames >= loop.maxFrames)) {
    emscripten_cancel_main_loop();
    if (loop.onEnded) loop.onEnded();
    return;
  }
  const double start = Now();
  if (!loop.pacer.Refresh(start)) return;
  if (loop.frame) loop.frame(loop.pacer.FrameSeconds());
  ++loop.frames;
  if (loop.onFrameShown) loop.onFrameShown(Now() - start);
}
#endif
}  // namespace

bool WindowLoop::Open(const WindowSettings& settings, std::string& error) {
  if (window != nullptr) return true;
#if defined(__linux__) && !defined(__ANDROID__)
  // With neither X11 nor Wayland there is nothing to open; asking SDL anyway costs time
  // and leaks what its failed video back-ends allocated.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0') &&
      (driver == nullptr || *driver == '\0')) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
  // The canvas fills the page; it is drawn at the screen's own pixel density.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                            settings.height, flags);
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_SetWindowMinimumSize(window, 320, 200);
  allowAccelerated = settings.allowAccelerated;
  RefreshScreenSize();
  return true;
}

SDL_Window* SdlWindow::Window() { return window; }

bool SdlWindow::AllowsAccelerated() { return allowAccelerated; }

bool WindowLoop::IsOpen() { return window != nullptr; }

void WindowLoop::ToggleFullScreen() {
#ifdef __EMSCRIPTEN__
  // The page takes the whole document to full screen (and turns a phone sideways); it may,
  // since the player's touch that asked for it is a moment old.
  EM_ASM({
    if (Module.holdvaneToggleFullScreen) Module.holdvaneToggleFullScreen();
  });
#else
  if (window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  RefreshScreenSize();
#endif
}

std::int64_t WindowLoop::Run(const WindowSettings& settings) {
#ifdef __EMSCRIPTEN__
  // The page runs the frames from now on; this never returns (the browser keeps the
  // program alive), so what must outlive the page is saved on AppLifecycle's hide, and
  // onEnded does the caller's closing work when the frames stop.
  browserLoop.maxFrames = settings.maxFrames;
  browserLoop.pacer = FramePacer(Now());
  browserLoop.onEnded = settings.onEnded;
  browserLoop.frame = settings.frame;
  browserLoop.onFrameShown = settings.onFrameShown;
  emscripten_set_main_loop_arg(&BrowserFrame, &browserLoop, 0, 1);
  return browserLoop.frames;
#else
  std::int64_t frames = 0;
  double last = Now();
  double deadline = last;
  while (!Application::quitRequested && (settings.maxFrames < 0 || frames < settings.maxFrames)) {
    PollEvents();
    if (Application::quitRequested) break;
    const double start = Now();
    const double seconds = std::min(start - last, FramePacer::kMaxFrameSeconds);  // a stall is not game time
    last = start;
    if (settings.frame) settings.frame(seconds);
    ++frames;

    // Hold the target frame rate: sleep to the next frame's deadline, then wait out the
    // last millisecond; a frame that ran late starts the schedule afresh.
    const double period = FramePacer::Period();
    deadline += period;
    double t = Now();
    if (t > deadline + period) {
      deadline = t;
      continue;
    }
    if (deadline - t > 0.002) SDL_Delay(static_cast<Uint32>((deadline - t - 0.001) * 1000.0));
    while (Now() < deadline) {
    }
  }
  return frames;
#endif
}

void WindowLoop::Close() {
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last SDL user gone: let SDL release what it keeps for the process (its D-Bus link).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
