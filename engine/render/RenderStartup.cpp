#include "engine/render/RenderStartup.h"

#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/runtime/Engine.h"

std::unique_ptr<EngineSystem> RenderStartup::Create(bool windowOpen, bool offscreen, int width, int height,
                                                    std::string& error) {
  std::unique_ptr<RenderDevice> device;
  if (windowOpen) {
    device = WindowLoop::CreateRenderDevice(error);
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
  system->SetDrawOnlyScreenshots(!windowOpen && offscreen && seen);
  return system;
}

void RenderStartup::ScheduleScreenshot(const std::string& path, std::int64_t frame) {
  if (RenderSystem* system = Engine::GetSystem<RenderSystem>()) system->ScheduleScreenshot(path, frame);
}

bool RenderStartup::ScreenshotWritten() {
  const RenderSystem* system = Engine::GetSystem<RenderSystem>();
  return system != nullptr && system->screenshotState() == RenderSystem::ScreenshotState::Written;
}

bool RenderStartup::ScreenshotPending() {
  const RenderSystem* system = Engine::GetSystem<RenderSystem>();
  return system != nullptr && system->screenshotState() == RenderSystem::ScreenshotState::Pending;
}
