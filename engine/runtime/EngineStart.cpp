#include "engine/runtime/EngineStart.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/FileAccess.h"
#include "engine/io/FolderLock.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderStartup.h"
#include "engine/runtime/Backends.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ProcessReset.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace {
FolderLock& DataLock() {
  static FolderLock lock;
  return lock;
}

// One running program per data folder: two would overwrite each other's files. A folder
// that cannot be locked is not used: a second copy could not be kept off it either.
bool LockDataFolder(std::string& error) {
  switch (DataLock().Acquire(Device::PersistentDataPath(), error)) {
    case FolderLock::Outcome::Held:
      if (const int left = FileAccess::RemoveLeftoverTemporaries(Device::PersistentDataPath()); left > 0) {
        Console::Info("Removed " + std::to_string(left) + " unfinished temporary file(s) from the data folder");
      }
      return true;
    case FolderLock::Outcome::InUse:
    case FolderLock::Outcome::Failed:
      return false;
  }
  return false;
}

WindowSettings WindowOf(int width, int height, std::int64_t frames) {
  WindowSettings window;
  window.width = width;
  window.height = height;
  window.maxFrames = frames;
  return window;
}

}  // namespace

bool EngineStart::Start(const EngineSetup& setup, std::string& error) {
  ProcessReset::ResetAll();
  DataLock().Release();
  if (!Backends::OpenDevices(setup.platformDevices, setup.language, setup.dataFolder, error)) return false;
  if (setup.lockDataFolder && !Device::PersistentDataPath().empty() && !LockDataFolder(error)) return false;
  if (setup.prefsInMemory || Device::PersistentDataPath().empty()) {
    Prefs::OpenInMemory();
  } else {
    Prefs::Open(Device::PersistentDataPath());
  }

  seed_ = setup.seed ? *setup.seed : Random::MakeSeed();
  Random::Seed(seed_);

  const bool screenshot = !setup.screenshot.empty();
  frames_ = screenshot && setup.frames < 1 ? 1 : setup.frames;
  width_ = setup.width;
  height_ = setup.height;
  Screen::SetSize(width_, height_);
  headless_ = !setup.window;
  if (setup.window && !WindowLoop::Open(WindowOf(width_, height_, frames_), error)) {
    Console::Info("No display available (" + error + "): running headless");
    error.clear();
    headless_ = true;
  }
  Application::isHeadless = headless_;
  if (headless_ && setup.reportSeed) Console::Info("Random seed " + std::to_string(seed_));

  if (!RegisterSystems(headless_, setup.draw || screenshot, screenshot, width_, height_, error)) return false;
  if (screenshot) RenderStartup::ScheduleScreenshot(setup.screenshot, frames_);
  if (!setup.firstScene.empty()) {
    if (!SceneManager::HasScene(setup.firstScene)) {
      error = "no scene named '" + setup.firstScene + "'";
      return false;
    }
    SceneManager::LoadSceneNow(setup.firstScene);
  }
  return true;
}

bool EngineStart::RegisterSystems(bool headless, bool draw, bool offscreen, int width, int height, std::string& error) {
  Engine::AddSystem(std::make_unique<InputSystem>());
  Engine::AddSystem(std::make_unique<UiSystem>());
  Engine::AddSystem(std::make_unique<PhysicsSystem>());
  Engine::AddSystem(std::make_unique<TweenSystem>());
  Engine::AddSystem(Backends::CreateAudio(headless));
  if (!draw) return true;
  std::unique_ptr<EngineSystem> render = Backends::CreateRender(!headless, offscreen, width, height, error);
  if (!render) return false;
  Engine::AddSystem(std::move(render));
  return true;
}

std::int64_t EngineStart::Run() {
  if (headless_) return Engine::RunHeadless(frames_ < 0 ? -1 : frames_);
  WindowSettings window = WindowOf(width_, height_, frames_);
  // Where Run cannot return (the browser), the run ends when its frames stop.
  window.onEnded = [] { Stop(); };
  window.frame = [](double seconds) { Engine::Tick(seconds); };
  Backends::HookPage(window);
  return WindowLoop::Run(window);
}

bool EngineStart::Stop() {
  Engine::Shutdown();  // the render device goes before its window
  if (WindowLoop::IsOpen()) WindowLoop::Close();
  const bool saved = Prefs::Save();
  DataLock().Release();
  return saved;
}
