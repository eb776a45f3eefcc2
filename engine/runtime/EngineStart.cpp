/*
 * Brings the engine up from an EngineSetup, runs it and takes it down again. Start resets the
 * process, opens devices, data folder and preferences, seeds the random generator, opens the
 * window, registers the systems and loads the first scene. What it decided is kept in one shared
 * state, from which Run picks the headless or the window loop. Stop undoes this in an order that
 * lets the preferences be saved while the data folder is still locked.
 */
#include "engine/runtime/EngineStart.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceState.h"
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

// Holds what Start settled on rather than what was asked for: headless turns true when the window
// fails to open, and frames is raised to 1 for a screenshot without a frame count.
struct StartState {
  bool headless = true;
  std::int64_t frames = -1;
  int width = 1280;
  int height = 720;
  std::uint64_t seed = 0;
};
ServiceState<StartState> state("EngineStart");

// Built on first use and kept for the life of the process, so the lock taken in Start is still
// held when Stop releases it.
FolderLock& DataLock() {
  static FolderLock lock;
  return lock;
}

// One running program per data folder: two would overwrite each other's files. A folder
// that cannot be locked is not used: a second copy could not be kept off it either.
bool LockDataFolder(std::string& error) {
  switch (DataLock().Acquire(Device::PersistentDataPath(), error)) {
    case FolderLock::Outcome::Held:
      // Leftovers are removed only once the lock is held; before that, a temporary file could
      // belong to another running program.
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

// A failed start returns at once without undoing earlier steps, so a data folder already locked
// stays locked until Stop or the next Start.
bool EngineStart::Start(const EngineSetup& setup, std::string& error) {
  ProcessReset::ResetAll();
  DataLock().Release();
  if (!Backends::OpenDevices(setup.platformDevices, setup.language, setup.dataFolder, error)) return false;
  if (setup.lockDataFolder && !Device::PersistentDataPath().empty() && !LockDataFolder(error)) return false;
  // Comes after the lock step, so a start refused because the folder is in use never opens the
  // store on disk.
  if (setup.prefsInMemory || Device::PersistentDataPath().empty()) {
    Prefs::OpenInMemory();
  } else {
    Prefs::Open(Device::PersistentDataPath());
  }

  state->seed = setup.seed ? *setup.seed : Random::MakeSeed();
  Random::Seed(state->seed);

  const bool screenshot = !setup.screenshot.empty();
  // A screenshot needs a last frame to be written: frames of -1 or 0 becomes 1, while 10 stays 10.
  // Without a screenshot, -1 passes through as no limit.
  state->frames = screenshot && setup.frames < 1 ? 1 : setup.frames;
  state->width = setup.width;
  state->height = setup.height;
  Screen::SetSize(state->width, state->height);
  state->headless = !setup.window;
  // A missing display is no failure: the reason is logged and cleared, and the systems below are
  // then made for a headless run.
  if (setup.window && !WindowLoop::Open(WindowOf(state->width, state->height, state->frames), error)) {
    Console::Info("No display available (" + error + "): running headless");
    error.clear();
    state->headless = true;
  }
  Application::isHeadless = state->headless;
  if (state->headless && setup.reportSeed) Console::Info("Random seed " + std::to_string(state->seed));

  if (!RegisterSystems(state->headless, setup.draw || screenshot, screenshot, state->width, state->height, error))
    return false;
  if (screenshot) RenderStartup::ScheduleScreenshot(setup.screenshot, state->frames);
  if (!setup.firstScene.empty()) {
    if (!SceneManager::HasScene(setup.firstScene)) {
      error = "no scene named '" + setup.firstScene + "'";
      return false;
    }
    SceneManager::LoadSceneNow(setup.firstScene);
  }
  return true;
}

// The order here is the order in which Engine::Tick drives the systems within each phase, so input
// goes first and rendering last.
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

bool EngineStart::Headless() { return state->headless; }
std::uint64_t EngineStart::Seed() { return state->seed; }

std::int64_t EngineStart::Run() {
  if (state->headless) return Engine::RunHeadless(state->frames < 0 ? -1 : state->frames);
  // Same size and frame limit as when the window was opened; the callbacks are needed only from
  // here on.
  WindowSettings window = WindowOf(state->width, state->height, state->frames);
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
  // Released after the save, so no other program can take the folder while preferences are being
  // written, and released even when the save failed.
  DataLock().Release();
  return saved;
}
