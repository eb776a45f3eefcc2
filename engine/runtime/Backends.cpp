/*
 * Picks SDL or null implementations of the engine's devices and hands them on wrapped in the audio
 * and render systems. EngineStart calls OpenDevices first, CreateAudio and CreateRender while
 * registering systems, and HookPage just before the window loop runs. Failures differ in weight:
 * an unusable data folder or off-screen target is reported to the caller, while a window without a
 * renderer falls back to the null device.
 */
#include "engine/runtime/Backends.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/core/Console.h"
#include "engine/platform/Device.h"
#include "engine/platform/WindowLoop.h"
#include "engine/platform/sdl/SdlDevice.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/sdl/SdlRenderDevice.h"

#ifdef __EMSCRIPTEN__
#include "engine/runtime/web/BrowserPage.h"
#endif

bool Backends::OpenDevices(bool platformDevices, const std::string& language, const std::string& dataFolder,
                           std::string& error) {
  if (platformDevices) {
#ifdef __EMSCRIPTEN__
    BrowserPage::Install();  // before the data folder is first written
#endif
    return SdlDevice::Init(language, dataFolder, error);
  }
  Device::SetLanguage(language.empty() ? "en" : language);
  // An empty folder name counts as success and opens nothing; the start then keeps preferences in
  // memory.
  return dataFolder.empty() || Device::OpenDataFolder(dataFolder, error);
}

std::unique_ptr<AudioSystem> Backends::CreateAudio(bool headless) {
  if (headless) return std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>());
  // A failed open falls back to the null device inside the constructor.
  return std::make_unique<AudioSystem>(std::make_unique<SdlAudioDevice>());
}

std::unique_ptr<RenderDevice> Backends::CreateWindowRenderDevice(std::string& error) {
  if (SdlWindow::Window() == nullptr) {
    error = "the window is not open";
    return nullptr;
  }
  return SdlRenderDevice::ForWindow(SdlWindow::Window(), SdlWindow::AllowsAccelerated(), error);
}

std::unique_ptr<EngineSystem> Backends::CreateRender(bool windowOpen, bool offscreen, int width, int height,
                                                     std::string& error) {
  std::unique_ptr<RenderDevice> device;
  // An open window wins over offscreen, so a windowed screenshot run still draws into the window.
  if (windowOpen) {
    device = CreateWindowRenderDevice(error);
    if (!device) Console::Warning("No renderer for the window (" + error + "): nothing will be drawn");
  } else if (offscreen) {
    device = SdlRenderDevice::Offscreen(width, height, error);
    if (!device) {
      error = "cannot make the off-screen picture: " + error;
      return nullptr;
    }
  }
  // Without a real device nothing is shown: frames are only drawn for a screenshot.
  const bool seen = device != nullptr;
  if (seen) {
    Console::Info("Drawing with SDL's " + device->Name() + " renderer at " + std::to_string(device->Width()) + "x" +
                  std::to_string(device->Height()));
  } else {
    device = std::make_unique<NullRenderDevice>(width, height);
  }
  auto system = std::make_unique<RenderSystem>(std::move(device));
  system->SetSkipUnseenFrames(!seen);
  // With no window, offscreen true and a device made, this is true and the skip flag above is
  // false; with a window it is false.
  system->SetDrawOnlyScreenshots(!windowOpen && offscreen && seen);
  return system;
}

void Backends::HookPage([[maybe_unused]] WindowSettings& window) {
#ifdef __EMSCRIPTEN__
  // The init capture moves the old callback out before the assignment replaces it, so the caller's
  // ending work runs first and the page is told afterwards.
  window.onEnded = [ended = std::move(window.onEnded)] {
    if (ended) ended();
    BrowserPage::Ended();
  };
  window.onFrameShown = [](double workSeconds) { BrowserPage::FrameShown(workSeconds); };
#endif
}
