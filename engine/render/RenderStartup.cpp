#include "engine/render/RenderStartup.h"

#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderSystem.h"

void RenderStartup::ScheduleScreenshot(const std::string& path, std::int64_t frame) {
  if (RenderSystem* system = EngineSystems::Get<RenderSystem>()) system->ScheduleScreenshot(path, frame);
}

bool RenderStartup::ScreenshotWritten() {
  const RenderSystem* system = EngineSystems::Get<RenderSystem>();
  return system != nullptr && system->screenshotState() == RenderSystem::ScreenshotState::Written;
}

bool RenderStartup::ScreenshotPending() {
  const RenderSystem* system = EngineSystems::Get<RenderSystem>();
  return system != nullptr && system->screenshotState() == RenderSystem::ScreenshotState::Pending;
}
