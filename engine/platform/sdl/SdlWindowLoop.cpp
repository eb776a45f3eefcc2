#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowLoop.h"

namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
}  // namespace

bool WindowLoop::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                            settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return true;
}

bool WindowLoop::IsOpen() { return window != nullptr; }

std::int64_t WindowLoop::Run(const WindowSettings& settings) {
  std::int64_t frames = 0;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  std::uint64_t last = SDL_GetPerformanceCounter();
  while (!Application::quitRequested && (settings.maxFrames < 0 || frames < settings.maxFrames)) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) Application::Quit();
    }
    if (Application::quitRequested) break;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - last) / frequency;
    last = now;
    if (seconds > 0.25) seconds = 0.25;  // a stall (window drag, debugger) is not game time
    Engine::Tick(seconds);
    if (renderer != nullptr) {
      SDL_SetRenderDrawColor(renderer, 0x18, 0x20, 0x2e, 0xff);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    ++frames;
    // Hold the target frame rate.
    const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    const double budget = 1.0 / fps;
    const double used = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    if (used < budget) SDL_Delay(static_cast<Uint32>((budget - used) * 1000.0));
  }
  return frames;
}

void WindowLoop::Close() {
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  renderer = nullptr;
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
